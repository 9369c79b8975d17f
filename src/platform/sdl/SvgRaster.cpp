#include "platform/sdl/SvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace platform {
namespace {

// Where the document's own size and view box stand in its text.
struct RootSize {
    size_t widthAt, widthEnd, heightAt, heightEnd, viewBoxAt, viewBoxEnd;  // attribute values
    float viewBox[4];
};

std::optional<RootSize> FindRootSize(const std::string& svg) {
    const size_t open = svg.find("<svg");
    const size_t close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) return std::nullopt;
    const auto value = [&](const char* name, size_t& at, size_t& end) {
        const std::string key = std::string(" ") + name + "=\"";
        const size_t found = svg.find(key, open);
        if (found == std::string::npos || found > close) return false;
        at = found + key.size();
        end = svg.find('"', at);
        return end != std::string::npos && end < close;
    };
    RootSize root{};
    if (!value("width", root.widthAt, root.widthEnd) || !value("height", root.heightAt, root.heightEnd) ||
        !value("viewBox", root.viewBoxAt, root.viewBoxEnd))
        return std::nullopt;
    const std::string box = svg.substr(root.viewBoxAt, root.viewBoxEnd - root.viewBoxAt);
    if (std::sscanf(box.c_str(), "%f %f %f %f", &root.viewBox[0], &root.viewBox[1], &root.viewBox[2],
                    &root.viewBox[3]) != 4 ||
        !(root.viewBox[2] > 0) || !(root.viewBox[3] > 0))
        return std::nullopt;
    return root;
}

}  // namespace

// Reading the attribute as a number is enough: units scale, they do not make
// a size zero.
bool HasOwnSize(const std::string& svg) {
    const size_t open = svg.find("<svg");
    const size_t close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) return false;
    const std::string tag = svg.substr(open, close - open);
    const auto number = [&](const char* name, int index) {
        const std::string key = std::string(" ") + name + "=\"";
        const size_t at = tag.find(key);
        if (at == std::string::npos) return 0.f;
        float values[4] = {};
        const int read = std::sscanf(tag.c_str() + at + key.size(), "%f %f %f %f", &values[0], &values[1],
                                     &values[2], &values[3]);
        return read > index ? values[index] : 0.f;
    };
    return (number("width", 0) > 0 && number("height", 0) > 0) ||
           (number("viewBox", 2) > 0 && number("viewBox", 3) > 0);
}

std::vector<Strip> StripsOf(const std::string& svg, int width, int height) {
    constexpr int STRIP_PIXELS = 1 << 16;
#ifdef __EMSCRIPTEN__
    // A page has no workers: a strip is what one frame makes of a picture
    // at a time, so a large picture is cut finer.
    constexpr int MOST_STRIPS = 16;
#else
    constexpr int MOST_STRIPS = 8;
#endif
    const int strips = std::min(MOST_STRIPS, width * height / STRIP_PIXELS);
    const auto root = strips < 2 ? std::nullopt : FindRootSize(svg);
    if (!root) return {};
    const float scale = static_cast<float>(width) / root->viewBox[2];
    if (std::abs(root->viewBox[3] * scale - static_cast<float>(height)) > 0.5f) return {};
    std::vector<Strip> out;
    for (int k = 0; k < strips; ++k) {
        const int top = height * k / strips, rows = height * (k + 1) / strips - top;
        const std::string box =
            fmt::format("{} {} {} {}", root->viewBox[0], root->viewBox[1] + static_cast<float>(top) / scale,
                        root->viewBox[2], static_cast<float>(rows) / scale);
        out.push_back({svg.substr(0, root->widthAt) + std::to_string(width) +
                           svg.substr(root->widthEnd, root->heightAt - root->widthEnd) +
                           std::to_string(rows) +
                           svg.substr(root->heightEnd, root->viewBoxAt - root->heightEnd) + box +
                           svg.substr(root->viewBoxEnd),
                       top, rows});
    }
    return out;
}

SDL_Surface* RasteriseWhole(const std::string& svgText, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()));
    SDL_Surface* raster = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!raster) return nullptr;
    // The rasteriser keeps the document's aspect ratio, so one side can come
    // out short; centre it on a transparent picture of the asked size, as a
    // browser would show it.
    if (raster->w != width || raster->h != height) {
        SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (exact) {
            SDL_FillRect(exact, nullptr, SDL_MapRGBA(exact->format, 0, 0, 0, 0));
            SDL_SetSurfaceBlendMode(raster, SDL_BLENDMODE_NONE);
            SDL_Rect at{(width - raster->w) / 2, (height - raster->h) / 2, raster->w, raster->h};
            SDL_BlitSurface(raster, nullptr, exact, &at);
            SDL_FreeSurface(raster);
            raster = exact;
        }
    }
    // In the canvas' own layout, so that drawing it is a plain blend, which
    // the software renderer does fastest; converted here, off the main thread.
    if (raster->format->format != SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(raster, SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(raster);
            raster = converted;
        }
    }
    return raster;
}

bool AllOpaque(SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

}  // namespace platform
