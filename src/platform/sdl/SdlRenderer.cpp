#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/SdlSystem.h"

namespace platform {
namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}
SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Mirrored rectangles (negative sizes) are drawn the right way round by
// flipping; zero-sized ones draw nothing.
Rect Normalised(Rect r) {
    if (r.w < 0) r = {r.x + r.w, r.y, -r.w, r.h};
    if (r.h < 0) r = {r.x, r.y + r.h, r.w, -r.h};
    return r;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::Create(std::shared_ptr<SdlSystem> system,
                                                 const std::string& fontPath, std::string* error) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer(std::move(system), fontPath));
    if (!r->canvas_) {
        if (error) *error = std::string("cannot create the canvas texture: ") + SDL_GetError();
        return nullptr;
    }
    return r;
}

// Enough threads to make a first frame's pictures side by side, and no more
// than the machine has to spare.
SdlRenderer::SdlRenderer(std::shared_ptr<SdlSystem> system, const std::string& fontPath)
    : system_(system),
      text_(system, fontPath),
      pool_(std::clamp(std::thread::hardware_concurrency(), 2u, 9u) - 1) {
#ifdef __GLIBC__
    // Pictures are made in large buffers that live for a moment (a strip, a
    // whole picture before it is copied into its texture). By default the C
    // library raises its threshold for giving such buffers their own pages to
    // the size of the last one freed, after which they come from its heaps
    // and stay there when freed: tens of megabytes kept for good. A fixed
    // threshold (the library's usual starting one) returns them to the system.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    SDL_Renderer* r = system_->Renderer();
    canvas_ =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, CANVAS_WIDTH, CANVAS_HEIGHT);
    if (!canvas_) return;
    // Copied opaque into the window: a clear colour with alpha must not show the bars through.
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeLinear);
    SDL_SetRenderTarget(r, canvas_);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < DISC_RADII.size(); ++i) discs_[i] = MakeDisc(DISC_RADII[i]);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, picture] : rasterising_) {
        for (auto& part : picture.parts) SDL_FreeSurface(part.get());
    }
    for (SDL_Texture* t : textures_)
        if (t) SDL_DestroyTexture(t);
    for (SDL_Texture* t : discs_)
        if (t) SDL_DestroyTexture(t);
    if (canvas_) SDL_DestroyTexture(canvas_);
}

SDL_Texture* SdlRenderer::MakeDisc(int radius) {
    const int size = 2 * radius;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < size; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < size; ++x) {
            // Coverage of the pixel by the disc, from the distance of its centre to the edge.
            const float d = std::hypot(x + 0.5f - radius, y + 0.5f - radius);
            const float coverage = std::clamp(radius - d + 0.5f, 0.f, 1.f);
            row[4 * x + 0] = row[4 * x + 1] = row[4 * x + 2] = 255;
            row[4 * x + 3] = Channel(coverage);
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(system_->Renderer(), s);
    SDL_FreeSurface(s);
    if (!t) {
        Log::Warn("cannot make the disc texture ({}); rounded shapes are drawn square", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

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

// A whole <svg> start tag with a width and height, or a view box, above zero:
// what the rasteriser needs to read a document (it skips what it does not
// know). Reading the attribute as a number is enough: units scale, they do
// not make a size zero.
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

// A large picture is made in horizontal strips side by side: each strip is
// the same document with its view box cut to the strip's rows, so the pixels
// come out as from one pass (to a rounding step). Only for a document drawn
// at its own aspect ratio; none when it cannot be done this way.
struct Strip {
    std::string svg;
    int top, rows;
};

std::vector<Strip> StripsOf(const std::string& svg, int width, int height) {
    constexpr int STRIP_PIXELS = 1 << 16;
    const int strips = std::min(8, width * height / STRIP_PIXELS);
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

// The picture at exactly width x height. Touches no renderer state, so it
// runs on any thread; null (with SDL's error set) when it cannot be made.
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
    return raster;
}

}  // namespace

TextureId SdlRenderer::LoadSvg(const std::string& svgText, int width, int height) {
    if (svgText.find("<svg") == std::string::npos) {
        Log::Warn("picture is not an SVG document ({} bytes)", svgText.size());
        return 0;
    }
    if (width < 1 || height < 1) {
        Log::Warn("picture size {}x{} is empty", width, height);
        return 0;
    }
    // The pixels are made on a worker thread. A frame asks for all of its new
    // pictures before it draws any (see EndFrame), so a start-up's first
    // frame rasterises its few dozen pictures side by side instead of one
    // after the other, in a fraction of the time. What the rasteriser refuses
    // is a document without a size of its own, which is seen here at once.
    if (!HasOwnSize(svgText)) {
        Log::Warn("cannot read SVG picture: its <svg> element has no size");
        return 0;
    }
    textures_.push_back(nullptr);
    const auto id = static_cast<TextureId>(textures_.size());
    Picture& picture = rasterising_[id];
    picture.width = width;
    picture.height = height;
    std::vector<Strip> strips = StripsOf(svgText, width, height);
    if (strips.empty()) strips.push_back({svgText, 0, height});
    for (Strip& strip : strips) {
        picture.tops.push_back(strip.top);
        picture.parts.push_back(pool_.Submit([svg = std::move(strip.svg), width, rows = strip.rows] {
            return RasteriseWhole(svg, width, rows);
        }));
    }
    return id;
}

SDL_Texture* SdlRenderer::Texture(TextureId id) {
    SDL_Texture*& texture = textures_[static_cast<size_t>(id - 1)];
    auto pending = rasterising_.find(id);
    if (texture || pending == rasterising_.end()) return texture;
    Picture picture = std::move(pending->second);
    rasterising_.erase(pending);
    if (rasterising_.empty()) trimAfterUpload_ = true;
    std::vector<SDL_Surface*> parts;
    for (auto& part : picture.parts) parts.push_back(part.get());
    const auto freeParts = [&parts] {
        for (SDL_Surface* part : parts) SDL_FreeSurface(part);  // null is fine
    };
    if (std::find(parts.begin(), parts.end(), nullptr) != parts.end()) {
        Log::Warn("cannot make picture {}: {}", id, SDL_GetError());
        freeParts();
        return nullptr;
    }
    SDL_Surface* raster = parts.front();
    if (parts.size() > 1) {
        raster = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_RGBA32);
        for (size_t i = 0; raster && i < parts.size(); ++i) {
            SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
            SDL_Rect at{0, picture.tops[i], parts[i]->w, parts[i]->h};
            SDL_BlitSurface(parts[i], nullptr, raster, &at);
        }
        freeParts();
        if (!raster) {
            Log::Warn("cannot make picture {}: {}", id, SDL_GetError());
            return nullptr;
        }
    }
    texture = SDL_CreateTextureFromSurface(system_->Renderer(), raster);
    SDL_FreeSurface(raster);  // see EndFrame for where this memory goes
    if (!texture) {
        Log::Warn("cannot make a {}x{} texture: {}", picture.width, picture.height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

bool SdlRenderer::Command::operator==(const Command& o) const {
    return kind == o.kind && rect == o.rect && color == o.color && value == o.value && texture == o.texture &&
           style.size == o.style.size && style.bold == o.style.bold && style.align == o.style.align &&
           text == o.text;
}

void SdlRenderer::BeginFrame(Color clear) {
    frame_.clear();
    clear_ = clear;
}

void SdlRenderer::DrawTexture(TextureId texture, Rect dst, float rotationDegrees, Color tint) {
    frame_.push_back({.kind = Command::Kind::Texture,
                      .rect = dst,
                      .color = tint,
                      .value = rotationDegrees,
                      .texture = texture});
}

void SdlRenderer::FillRect(Rect rect, Color color) {
    frame_.push_back({.kind = Command::Kind::Rect, .rect = rect, .color = color});
}

void SdlRenderer::FillRoundedRect(Rect rect, float radius, Color color) {
    frame_.push_back({.kind = Command::Kind::RoundedRect, .rect = rect, .color = color, .value = radius});
}

void SdlRenderer::FillCircle(Vec2 centre, float radius, Color color) {
    if (radius <= 0) return;
    FillRoundedRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, radius, color);
}

void SdlRenderer::DrawText(const std::string& utf8, Vec2 at, const TextStyle& style, Color color) {
    frame_.push_back({.kind = Command::Kind::Text,
                      .rect = {at.x, at.y, 0, 0},
                      .color = color,
                      .style = style,
                      .text = utf8});
}

void SdlRenderer::Replay(const Command& c) {
    switch (c.kind) {
        case Command::Kind::Texture:
            DrawTextureNow(c.texture, c.rect, c.value, c.color);
            break;
        case Command::Kind::Rect:
            FillRectNow(c.rect, c.color);
            break;
        case Command::Kind::RoundedRect:
            FillRoundedRectNow(c.rect, c.value, c.color);
            break;
        case Command::Kind::Text:
            text_.Draw(c.text, {c.rect.x, c.rect.y}, c.style, c.color);
            break;
    }
}

void SdlRenderer::DrawTextureNow(TextureId texture, Rect dst, float rotationDegrees, Color tint) {
    if (texture == 0) return;  // a picture that failed to load; it was warned about then
    if (texture < 0 || texture > static_cast<TextureId>(textures_.size())) {
        if (warnedUnknown_.insert(texture).second) Log::Warn("no texture {}", texture);
        return;
    }
    SDL_Texture* t = Texture(texture);
    if (!t) return;  // could not be made; that was warned about
    const int flip = (dst.w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (dst.h < 0 ? SDL_FLIP_VERTICAL : 0);
    Rect n = Normalised(dst);
    if (n.w == 0 || n.h == 0 || tint.a <= 0) return;
    // A picture drawn within a pixel of its own size is drawn at its size on
    // whole pixels, about the same centre: the software renderer copies that
    // without scaling, several times faster, and no one can see the difference.
    int tw = 0, th = 0;
    if (SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) == 0 && std::abs(n.w - static_cast<float>(tw)) < 1 &&
        std::abs(n.h - static_cast<float>(th)) < 1) {
        n = {std::round(n.x + (n.w - static_cast<float>(tw)) / 2),
             std::round(n.y + (n.h - static_cast<float>(th)) / 2), static_cast<float>(tw),
             static_cast<float>(th)};
    }
    const SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    const SDL_FRect rect{n.x, n.y, n.w, n.h};
    // SDL turns clockwise on a y-down screen; our angles turn counter-clockwise.
    SDL_RenderCopyExF(system_->Renderer(), t, nullptr, &rect, -rotationDegrees, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::FillRectNow(Rect rect, Color color) {
    const Rect n = Normalised(rect);
    if (n.w == 0 || n.h == 0 || color.a <= 0) return;
    SDL_Renderer* r = system_->Renderer();
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    const SDL_FRect f{n.x, n.y, n.w, n.h};
    // Blending a full alpha changes nothing but costs the software renderer
    // several times a plain fill.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(r, &f);
    if (c.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

// Nine patches in one mesh: the corners take the disc's quarters, the edges
// and the middle stretch the disc's centre lines, so the straight sides keep
// the same soft edge as the arcs and no seam is drawn twice.
void SdlRenderer::FillRoundedRectNow(Rect rect, float radius, Color color) {
    const Rect n = Normalised(rect);
    if (n.w == 0 || n.h == 0 || color.a <= 0) return;
    const float r = std::clamp(radius, 0.f, std::min(n.w, n.h) / 2);
    size_t pick = 0;
    while (pick + 1 < DISC_RADII.size() && DISC_RADII[pick] < r) ++pick;
    SDL_Texture* disc = discs_[pick];
    if (r < 0.5f || !disc) {
        FillRectNow(n, color);
        return;
    }
    const float xs[4] = {n.x, n.x + r, n.x + n.w - r, n.x + n.w};
    const float ys[4] = {n.y, n.y + r, n.y + n.h - r, n.y + n.h};
    const float uv[4] = {0, 0.5f, 0.5f, 1};
    const SDL_Color c = ToSdl(color);
    SDL_Vertex vertices[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) vertices[j * 4 + i] = {{xs[i], ys[j]}, c, {uv[i], uv[j]}};
    int indices[54];
    int k = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int a = j * 4 + i, b = a + 1, d = a + 4, e = a + 5;
            for (int v : {a, b, e, a, e, d}) indices[k++] = v;
        }
    SDL_RenderGeometry(system_->Renderer(), disc, vertices, 16, indices, 54);
}

Vec2 SdlRenderer::MeasureText(const std::string& utf8, const TextStyle& style) {
    return text_.Measure(utf8, style);
}

void SdlRenderer::EndFrame() {
    const Rect viewport = system_->CurrentLetterbox().Viewport();
    const bool redraw = system_->TakeRedraw();
    const bool same = anyShown_ && !redraw && clear_ == shownClear_ && frame_ == shown_;
    if (!same) {
        SDL_Renderer* r = system_->Renderer();
        SDL_SetRenderTarget(r, canvas_);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        const SDL_Color c = ToSdl(clear_);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        for (const Command& command : frame_) Replay(command);
        ++drawnFrames_;
#ifdef __GLIBC__
        // The pictures were made in the workers' heaps and freed here once
        // copied into textures; the C library keeps such memory unless asked
        // to give it back (some tens of megabytes after the first frame).
        if (trimAfterUpload_) malloc_trim(0);
#endif
        trimAfterUpload_ = false;
        shown_.swap(frame_);
        shownClear_ = clear_;
        anyShown_ = true;
    }
    // The same picture still goes to a window that changed size or was
    // uncovered.
    if (!same || !(viewport == shownViewport_)) {
        shownViewport_ = viewport;
        Present();
    }
}

void SdlRenderer::Present() {
    SDL_Renderer* r = system_->Renderer();
    SDL_SetRenderTarget(r, nullptr);
    const Color bars = Color::Rgb(BAR_COLOR);
    const SDL_Color c = ToSdl(bars);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
    SDL_RenderClear(r);
    const Rect v = shownViewport_;
    const SDL_Rect dst{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.w),
                       static_cast<int>(v.h)};
    SDL_RenderCopy(r, canvas_, nullptr, &dst);
    SDL_RenderPresent(r);
    // The canvas stays the target only while a frame is drawn: SDL rescales
    // touch positions by the current target's viewport, and between frames,
    // where events are read, they must come through untouched.
}

bool SdlRenderer::SavePng(const std::string& path) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, CANVAS_WIDTH, CANVAS_HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::Warn("screenshot: {}", SDL_GetError());
        return false;
    }
    SDL_Renderer* r = system_->Renderer();
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, canvas_);
    bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    SDL_SetRenderTarget(r, previous);
    if (!ok)
        Log::Warn("screenshot: cannot read the canvas ({})", SDL_GetError());
    else if (IMG_SavePNG(s, path.c_str()) != 0) {
        Log::Warn("screenshot: cannot write {} ({})", path, IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace platform
