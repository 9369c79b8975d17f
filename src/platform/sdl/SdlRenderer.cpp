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
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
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

// The whole pixels a rectangle can touch, with `pad` more on each side for
// filtering and rounding.
PixelBox BoxAround(float x0, float y0, float x1, float y1, int pad) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
        return {0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};  // nobody knows where it lands
    }
    const auto low = [pad](float v) {
        return static_cast<int>(std::clamp(std::floor(v), -1e6f, 1e6f)) - pad;
    };
    const auto high = [pad](float v) {
        return static_cast<int>(std::clamp(std::ceil(v), -1e6f, 1e6f)) + pad;
    };
    return {low(x0), low(y0), high(x1), high(y1)};
}

// The pixels SDL fills for a rectangle: it cuts the position and size to whole pixels.
PixelBox FilledBox(Rect n) {
    const int x = static_cast<int>(n.x), y = static_cast<int>(n.y);
    return {x, y, x + static_cast<int>(n.w), y + static_cast<int>(n.h)};
}

SDL_Rect ToSdlRect(const PixelBox& b) {
    return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
}

constexpr PixelBox CANVAS_BOX{0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};
// A frame that changed in more than this share of the canvas is drawn whole:
// past it, the passes over the draw calls cost more than the pixels saved.
constexpr double WHOLE_SHARE = 0.6;
// Translucent fills at least this large are blended from a strip texture.
constexpr float STRIP_MIN_PIXELS = 256 * 256;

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
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(r, &info) == 0 && std::string_view(info.name) == "software";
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
    for (auto& [key, made] : made_) SDL_DestroyTexture(made.texture);
    for (auto& [colour, strip] : strips_)
        if (strip) SDL_DestroyTexture(strip);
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

// Whether no pixel lets what is below show through.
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
    opaque_.push_back(false);
    sources_.push_back({svgText, width, height, 0, false});
    const auto id = static_cast<TextureId>(textures_.size());
    Rasterise(id);
    return id;
}

void SdlRenderer::Rasterise(TextureId id) {
    const Source& source = sources_[static_cast<size_t>(id - 1)];
    const int width = source.width;
    Picture& picture = rasterising_[id];
    picture.width = width;
    picture.height = source.height;
    std::vector<Strip> strips = StripsOf(source.svg, width, source.height);
    if (strips.empty()) strips.push_back({source.svg, 0, source.height});
    for (Strip& strip : strips) {
        picture.tops.push_back(strip.top);
        auto job = [svg = std::move(strip.svg), width, rows = strip.rows] {
            return RasteriseWhole(svg, width, rows);
        };
#ifdef __EMSCRIPTEN__
        // One thread: made when first drawn, spread over frames (see MakeNewPictures).
        picture.parts.push_back(std::async(std::launch::deferred, std::move(job)));
#else
        picture.parts.push_back(pool_.Submit(std::move(job)));
#endif
    }
}

// Least recently drawn first, and never one drawn in the last few seconds
// (what is on screen, and what comes and goes with an animation).
void SdlRenderer::LetUnusedPicturesGo() {
    // What is on screen was drawn in the frame it was last drawn again in,
    // which may be long ago when nothing moves.
    for (const Command& c : frame_)
        if (c.kind == Command::Kind::Texture && c.texture > 0 &&
            c.texture <= static_cast<TextureId>(sources_.size()))
            sources_[static_cast<size_t>(c.texture - 1)].drawnAt = frameCount_;
    std::vector<std::pair<long, size_t>> idle;
    for (size_t i = 0; i < textures_.size(); ++i)
        if (textures_[i] && sources_[i].drawnAt + KEEP_FRAMES < frameCount_)
            idle.emplace_back(sources_[i].drawnAt, i);
    std::sort(idle.begin(), idle.end());
    for (const auto& [drawnAt, i] : idle) {
        if (picturePixels_ <= MAX_PICTURE_PIXELS) break;
        SDL_DestroyTexture(textures_[i]);
        textures_[i] = nullptr;
        sources_[i].letGo = true;
        picturePixels_ -= static_cast<long>(sources_[i].width) * sources_[i].height;
    }
}

SDL_Texture* SdlRenderer::Texture(TextureId id) {
    SDL_Texture*& texture = textures_[static_cast<size_t>(id - 1)];
    Source& source = sources_[static_cast<size_t>(id - 1)];
    source.drawnAt = frameCount_;
    if (!texture && std::exchange(source.letGo, false)) Rasterise(id);  // drawn again after a long while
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
        raster =
            SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_ARGB8888);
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
    opaque_[static_cast<size_t>(id - 1)] = AllOpaque(raster);
    texture = SDL_CreateTextureFromSurface(system_->Renderer(), raster);
    SDL_FreeSurface(raster);  // see EndFrame for where this memory goes
    if (!texture) {
        Log::Warn("cannot make a {}x{} texture: {}", picture.width, picture.height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    picturePixels_ += static_cast<long>(picture.width) * picture.height;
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
    frame_.back().bounds = BoundsOf(frame_.back());
}

void SdlRenderer::FillRect(Rect rect, Color color) {
    frame_.push_back({.kind = Command::Kind::Rect, .rect = rect, .color = color});
    frame_.back().bounds = BoundsOf(frame_.back());
}

void SdlRenderer::FillRoundedRect(Rect rect, float radius, Color color) {
    frame_.push_back({.kind = Command::Kind::RoundedRect, .rect = rect, .color = color, .value = radius});
    frame_.back().bounds = BoundsOf(frame_.back());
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
    frame_.back().bounds = BoundsOf(frame_.back());
}

PixelBox SdlRenderer::BoundsOf(const Command& c) {
    switch (c.kind) {
        case Command::Kind::Texture: {
            const Rect n = Normalised(c.rect);
            const float turn = std::fmod(c.value, 360.f);
            if (turn == 0) return BoxAround(n.x, n.y, n.x + n.w, n.y + n.h, 2);
            // Turned about its centre: the box around the turned corners.
            const float a = turn * static_cast<float>(M_PI) / 180;
            const float hw = (std::abs(n.w * std::cos(a)) + std::abs(n.h * std::sin(a))) / 2;
            const float hh = (std::abs(n.w * std::sin(a)) + std::abs(n.h * std::cos(a))) / 2;
            const float cx = n.x + n.w / 2, cy = n.y + n.h / 2;
            return BoxAround(cx - hw, cy - hh, cx + hw, cy + hh, 3);
        }
        case Command::Kind::Rect:
        case Command::Kind::RoundedRect: {
            const Rect n = Normalised(c.rect);
            return BoxAround(n.x, n.y, n.x + n.w, n.y + n.h, 1);
        }
        case Command::Kind::Text: {
            if (c.text.empty()) return {};
            // The very line texture the drawing copies (kept in the line cache).
            const Vec2 size = text_.Measure(c.text, c.style);
            float x = c.rect.x;
            if (c.style.align == TextAlign::Center) x -= size.x / 2;
            if (c.style.align == TextAlign::Right) x -= size.x;
            const float y = c.rect.y - size.y / 2;
            return BoxAround(x, y, x + size.x, y + size.y, 2);
        }
    }
    return CANVAS_BOX;
}

// Walks both frames in step. A call found again a little further on in the
// other frame means the calls skipped over were added or removed; otherwise
// the call changed. Calls matched stay in the same order in both frames, so
// any pixel that no unmatched call can touch sees the same calls in the
// same order, and comes out the same.
void SdlRenderer::Compare(DirtyRegion& region) const {
    constexpr size_t LOOK_AHEAD = 16;
    const std::vector<Command>& was = shown_;
    const std::vector<Command>& now = frame_;
    const auto findAhead = [](const std::vector<Command>& in, size_t from, const Command& what) {
        for (size_t d = 1; d <= LOOK_AHEAD && from + d < in.size(); ++d)
            if (in[from + d] == what) return d;
        return size_t{0};
    };
    size_t i = 0, j = 0;
    while (i < was.size() && j < now.size()) {
        if (was[i] == now[j]) {
            ++i;
            ++j;
        } else if (const size_t added = findAhead(now, j, was[i])) {
            for (const size_t end = j + added; j < end; ++j) region.Add(now[j].bounds);
        } else if (const size_t removed = findAhead(was, i, now[j])) {
            for (const size_t end = i + removed; i < end; ++i) region.Add(was[i].bounds);
        } else {
            region.Add(was[i++].bounds);
            region.Add(now[j++].bounds);
        }
    }
    for (; i < was.size(); ++i) region.Add(was[i].bounds);
    for (; j < now.size(); ++j) region.Add(now[j].bounds);
}

void SdlRenderer::SetClip(const PixelBox* area) {
    SDL_Renderer* r = system_->Renderer();
    if (area) {
        const SDL_Rect clip = ToSdlRect(*area);
        SDL_RenderSetClipRect(r, &clip);
        clip_ = *area;
    } else {
        SDL_RenderSetClipRect(r, nullptr);
        clip_.reset();
    }
}

bool SdlRenderer::Covers(const Command& c, const PixelBox& area) {
    // Asked of many calls per box: the cheap refusals first.
    if (!c.bounds.Contains(area) || Channel(c.color.a) != 255) return false;
    if (c.kind == Command::Kind::Rect) return FilledBox(Normalised(c.rect)).Contains(area);
    if (c.kind != Command::Kind::Texture || c.texture <= 0 ||
        c.texture > static_cast<TextureId>(textures_.size()) || !opaque_[c.texture - 1])
        return false;
    Placement p;
    if (!Place(c.texture, c.rect, c.value, p) || !p.exact || p.turned) return false;
    const PixelBox placed{static_cast<int>(p.rect.x), static_cast<int>(p.rect.y),
                          static_cast<int>(p.rect.x + p.rect.w), static_cast<int>(p.rect.y + p.rect.h)};
    return placed.Contains(area);
}

void SdlRenderer::DrawArea(const PixelBox* area) {
    SDL_Renderer* r = system_->Renderer();
    const PixelBox within = area ? *area : CANVAS_BOX;
    SetClip(area);
    // What an opaque picture (the background) covers needs no clearing, and
    // nothing drawn before it shows.
    size_t first = 0;
    bool covered = false;
    for (size_t k = frame_.size(); k-- > 0;) {
        if (frame_[k].bounds.Intersects(within) && Covers(frame_[k], within)) {
            first = k;
            covered = true;
            break;
        }
    }
    if (!covered) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        const SDL_Color c = ToSdl(clear_);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        if (area) {
            const SDL_Rect fill = ToSdlRect(*area);
            SDL_RenderFillRect(r, &fill);  // a clear ignores the clip
        } else {
            SDL_RenderClear(r);
        }
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
    for (size_t k = first; k < frame_.size(); ++k)
        if (!area || frame_[k].bounds.Intersects(within)) Replay(frame_[k]);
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

bool SdlRenderer::Place(TextureId texture, Rect dst, float rotationDegrees, Placement& out) {
    if (texture == 0) return false;  // a picture that failed to load; it was warned about then
    if (texture < 0 || texture > static_cast<TextureId>(textures_.size())) {
        if (warnedUnknown_.insert(texture).second) Log::Warn("no texture {}", texture);
        return false;
    }
    SDL_Texture* t = Texture(texture);
    if (!t) return false;  // could not be made; that was warned about
    out.flip = (dst.w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (dst.h < 0 ? SDL_FLIP_VERTICAL : 0);
    Rect n = Normalised(dst);
    if (n.w == 0 || n.h == 0) return false;
    out.turned = std::fmod(rotationDegrees, 360.f) != 0;
    out.exact = false;
    // A picture drawn within a pixel of its own size is drawn at its size on
    // whole pixels, about the same centre: the software renderer copies that
    // without scaling, several times faster, and no one can see the difference.
    int tw = 0, th = 0;
    if (SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) == 0 && std::abs(n.w - static_cast<float>(tw)) < 1 &&
        std::abs(n.h - static_cast<float>(th)) < 1) {
        out.exact = true;
    } else if (software_ && !out.turned && n.w >= 1 && n.h >= 1) {
        tw = static_cast<int>(std::lround(n.w));
        th = static_cast<int>(std::lround(n.h));
        std::string key(1, 'p');
        for (int v : {texture, tw, th}) key.append(reinterpret_cast<const char*>(&v), sizeof v);
        SDL_Texture* source = t;
        SDL_Texture* scaled = Made(key, tw, th, true, [source](SDL_Renderer* r) {
            SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(source, 255, 255, 255);
            SDL_SetTextureAlphaMod(source, 255);
            SDL_RenderCopy(r, source, nullptr, nullptr);
            SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
        });
        if (scaled) {
            t = scaled;
            out.exact = true;
        }
    }
    if (out.exact) {
        n = {std::round(n.x + (n.w - static_cast<float>(tw)) / 2),
             std::round(n.y + (n.h - static_cast<float>(th)) / 2), static_cast<float>(tw),
             static_cast<float>(th)};
    }
    out.texture = t;
    out.rect = n;
    return true;
}

void SdlRenderer::DrawTextureNow(TextureId texture, Rect dst, float rotationDegrees, Color tint) {
    if (tint.a <= 0) return;
    Placement p;
    if (!Place(texture, dst, rotationDegrees, p)) return;
    const SDL_Color c = ToSdl(tint);
    // An opaque picture copied at full alpha replaces what is below: no blending needed.
    const bool opaque = c.a == 255 && !p.turned && opaque_[static_cast<size_t>(texture - 1)];
    SDL_SetTextureBlendMode(p.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(p.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(p.texture, c.a);
    const SDL_FRect rect{p.rect.x, p.rect.y, p.rect.w, p.rect.h};
    // SDL turns clockwise on a y-down screen; our angles turn counter-clockwise.
    SDL_RenderCopyExF(system_->Renderer(), p.texture, nullptr, &rect, -rotationDegrees, nullptr,
                      static_cast<SDL_RendererFlip>(p.flip));
}

SDL_Texture* SdlRenderer::Made(const std::string& key, int width, int height, bool covered,
                               const std::function<void(SDL_Renderer*)>& draw) {
    if (auto it = made_.find(key); it != made_.end()) {
        it->second.lastUse = ++useClock_;
        return it->second.texture;
    }
    const long pixels = static_cast<long>(width) * height;
    if (width < 1 || height < 1 || pixels > MAX_MADE_PIXELS) return nullptr;
    while (!made_.empty() && madePixels_ + pixels > MAX_MADE_PIXELS) {
        auto oldest = std::min_element(made_.begin(), made_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        SDL_DestroyTexture(oldest->second.texture);
        madePixels_ -= oldest->second.pixels;
        made_.erase(oldest);
    }
    SDL_Renderer* r = system_->Renderer();
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) return nullptr;  // drawn on the spot instead
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, t);
    if (!covered) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
    }
    draw(r);
    SDL_SetRenderTarget(r, previous);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    const std::optional<PixelBox> clip = clip_;  // a change of target drops the clip
    SetClip(clip ? &*clip : nullptr);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    made_[key] = {t, pixels, ++useClock_};
    madePixels_ += pixels;
    return t;
}

SDL_Texture* SdlRenderer::StripTexture(unsigned rgb) {
    if (auto it = strips_.find(rgb); it != strips_.end()) return it->second;
    if (strips_.size() >= MAX_STRIPS) {
        if (strips_.begin()->second) SDL_DestroyTexture(strips_.begin()->second);
        strips_.erase(strips_.begin());
    }
    // No alpha channel of its own: the alpha is the texture's constant one.
    SDL_Texture* t = SDL_CreateTexture(system_->Renderer(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC,
                                       CANVAS_WIDTH, STRIP_ROWS);
    if (t) {
        const std::vector<Uint32> pixels(static_cast<size_t>(CANVAS_WIDTH) * STRIP_ROWS, 0xff000000u | rgb);
        SDL_UpdateTexture(t, nullptr, pixels.data(), CANVAS_WIDTH * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    strips_[rgb] = t;  // null too: such fills are then blended as fills
    return t;
}

void SdlRenderer::FillRectNow(Rect rect, Color color) {
    const Rect n = Normalised(rect);
    if (n.w == 0 || n.h == 0 || color.a <= 0) return;
    SDL_Renderer* r = system_->Renderer();
    const SDL_Color c = ToSdl(color);
    if (software_ && c.a < 255 && n.w * n.h >= STRIP_MIN_PIXELS) {
        const PixelBox box = FilledBox(n).Intersected(CANVAS_BOX);
        if (box.Empty()) return;
        if (SDL_Texture* strip = StripTexture((Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b)) {
            SDL_SetTextureAlphaMod(strip, c.a);
            for (int y = box.y0; y < box.y1; y += STRIP_ROWS) {
                const int rows = std::min(STRIP_ROWS, box.y1 - y);
                const SDL_Rect src{0, 0, box.x1 - box.x0, rows};
                const SDL_Rect dst{box.x0, y, box.x1 - box.x0, rows};
                SDL_RenderCopy(r, strip, &src, &dst);
            }
            return;
        }
    }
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
void SdlRenderer::DrawRoundedMesh(Rect n, float r, SDL_Color c, SDL_Texture* disc) {
    const float xs[4] = {n.x, n.x + r, n.x + n.w - r, n.x + n.w};
    const float ys[4] = {n.y, n.y + r, n.y + n.h - r, n.y + n.h};
    const float uv[4] = {0, 0.5f, 0.5f, 1};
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
    const SDL_Color c = ToSdl(color);
    // The software renderer's triangles come out a little different when
    // clipped, so there the shape is made whole once, on its own texture, at
    // its place within a pixel, and copied like a picture.
    if (software_) {
        const PixelBox box = BoxAround(n.x, n.y, n.x + n.w, n.y + n.h, 0);
        const Rect inside{n.x - static_cast<float>(box.x0), n.y - static_cast<float>(box.y0), n.w, n.h};
        std::string key(1, 'r');
        for (float v : {inside.x, inside.y, inside.w, inside.h, r})
            key.append(reinterpret_cast<const char*>(&v), sizeof v);
        key.append(reinterpret_cast<const char*>(&c), sizeof c);
        SDL_Texture* shape = Made(key, box.x1 - box.x0, box.y1 - box.y0, false, [&](SDL_Renderer*) {
            // Written as it is, colour and alpha, for the copy to blend once.
            SDL_SetTextureBlendMode(disc, SDL_BLENDMODE_NONE);
            DrawRoundedMesh(inside, r, c, disc);
            SDL_SetTextureBlendMode(disc, SDL_BLENDMODE_BLEND);
        });
        if (shape) {
            const SDL_Rect dst = ToSdlRect(box);
            SDL_RenderCopy(system_->Renderer(), shape, nullptr, &dst);
            return;
        }
    }
    DrawRoundedMesh(n, r, c, disc);
}

Vec2 SdlRenderer::MeasureText(const std::string& utf8, const TextStyle& style) {
    return text_.Measure(utf8, style);
}

bool SdlRenderer::MakeNewPictures(std::chrono::milliseconds budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    for (const Command& c : frame_) {
        if (c.kind != Command::Kind::Texture) continue;
        const auto pending = rasterising_.find(c.texture);
        if (pending == rasterising_.end()) continue;
        for (auto& part : pending->second.parts) {
            if (part.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) continue;
            if (std::chrono::steady_clock::now() >= until) return false;
            part.wait();
        }
    }
    return true;
}

void SdlRenderer::EndFrame() {
#ifdef __EMSCRIPTEN__
    // A page has one thread: a frame that shows many new pictures (a scene
    // coming in) would stall for all of them. They are made a few each frame
    // instead, and the frame on screen stays there until they all are. The
    // first frame is made whole: there is nothing on screen to keep.
    if (anyShown_ && !MakeNewPictures(PICTURE_BUDGET)) return;
#endif
    const Rect viewport = system_->CurrentLetterbox().Viewport();
    const bool redraw = system_->TakeRedraw() || std::exchange(forceWhole_, false);
    bool whole = !anyShown_ || redraw || !(clear_ == shownClear_);
    region_.Clear();
    if (!whole) {
        Compare(region_);  // empty when the frame comes out like the one shown
        const double canvas = static_cast<double>(CANVAS_WIDTH) * CANVAS_HEIGHT;
        if (!region_.Empty() && (!partial_ || static_cast<double>(region_.Area()) > WHOLE_SHARE * canvas))
            whole = true;
    }
    const bool draw = whole || !region_.Empty();
    if (draw) {
        SDL_Renderer* r = system_->Renderer();
        SDL_SetRenderTarget(r, canvas_);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        if (whole) {
            DrawArea(nullptr);
            lastDrawnPixels_ = static_cast<long>(CANVAS_WIDTH) * CANVAS_HEIGHT;
        } else {
            for (const PixelBox& box : region_.Boxes()) DrawArea(&box);
            lastDrawnPixels_ = region_.Area();
        }
        SetClip(nullptr);
        ++drawnFrames_;
#ifdef __GLIBC__
        // The pictures were made in the workers' heaps and freed here once
        // copied into textures; the C library keeps such memory unless asked
        // to give it back (some tens of megabytes after the first frame).
        if (trimAfterUpload_) malloc_trim(0);
#endif
        trimAfterUpload_ = false;
        shownClear_ = clear_;
        anyShown_ = true;
    }
    ++frameCount_;
    if (picturePixels_ > MAX_PICTURE_PIXELS) LetUnusedPicturesGo();
    // What was not drawn again differs from the frame shown only in calls
    // that draw nothing, so this frame is what the canvas holds now.
    shown_.swap(frame_);
    // The same picture still goes to a window that changed size or was
    // uncovered.
    if (draw || !(viewport == shownViewport_)) Present(viewport, draw && !whole ? &region_ : nullptr);
}

void SdlRenderer::Present(Rect viewport, const DirtyRegion* changed) {
    SDL_Renderer* r = system_->Renderer();
    SDL_SetRenderTarget(r, nullptr);
    const Rect v = viewport;
    const int vx = static_cast<int>(v.x), vy = static_cast<int>(v.y), vw = static_cast<int>(v.w),
              vh = static_cast<int>(v.h);
    // The software renderer draws into the window's own memory, which keeps
    // the last picture: only the changed part needs copying. That part must
    // come out as it would in a copy of the whole canvas, so its edges are
    // put where canvas and window pixels line up exactly (every canvas / g
    // pixels, g their sizes' greatest common divisor); and only when the
    // canvas is shrunk (or not scaled), where no window pixel at an edge
    // reads canvas pixels from beyond it.
    const bool partial = changed && software_ && v == shownViewport_ && vw > 0 && vh > 0 &&
                         vw <= CANVAS_WIDTH && vh <= CANVAS_HEIGHT;
    shownViewport_ = v;
    shownBoxes_.clear();
    if (!partial) {
        const SDL_Color c = ToSdl(Color::Rgb(BAR_COLOR));
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
        SDL_RenderClear(r);
        const SDL_Rect dst{vx, vy, vw, vh};
        SDL_RenderCopy(r, canvas_, nullptr, &dst);
    } else {
        const int gx = std::gcd(CANVAS_WIDTH, vw), gy = std::gcd(CANVAS_HEIGHT, vh);
        const int ax = CANVAS_WIDTH / gx, bx = vw / gx, ay = CANVAS_HEIGHT / gy, by = vh / gy;
        for (const PixelBox& b : changed->Boxes()) {
            const int x0 = b.x0 / ax, x1 = (b.x1 + ax - 1) / ax, y0 = b.y0 / ay, y1 = (b.y1 + ay - 1) / ay;
            const SDL_Rect src{x0 * ax, y0 * ay, (x1 - x0) * ax, (y1 - y0) * ay};
            const SDL_Rect dst{vx + x0 * bx, vy + y0 * by, (x1 - x0) * bx, (y1 - y0) * by};
            SDL_RenderCopy(r, canvas_, &src, &dst);
            shownBoxes_.push_back(dst);
        }
    }
    // The software renderer's present sends the whole window to the screen;
    // the changed boxes alone are what moved.
    if (software_ && partial && SDL_RenderFlush(r) == 0 &&
        SDL_UpdateWindowSurfaceRects(system_->Window(), shownBoxes_.data(),
                                     static_cast<int>(shownBoxes_.size())) == 0)
        return;
    SDL_RenderPresent(r);
    // The canvas stays the target only while a frame is drawn: SDL rescales
    // touch positions by the current target's viewport, and between frames,
    // where events are read, they must come through untouched.
}

void SdlRenderer::SetPartialRedraw(bool on) {
    partial_ = on;
    forceWhole_ = true;
}

bool SdlRenderer::ReadCanvas(std::vector<unsigned>& pixels) {
    SDL_Renderer* r = system_->Renderer();
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, canvas_);
    pixels.assign(static_cast<size_t>(CANVAS_WIDTH) * CANVAS_HEIGHT, 0);
    const bool ok =
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), CANVAS_WIDTH * 4) == 0;
    SDL_SetRenderTarget(r, previous);
    return ok;
}

bool SdlRenderer::ReadWindow(std::vector<unsigned>& pixels, int& width, int& height) {
    if (!software_) return false;
    SDL_Renderer* r = system_->Renderer();
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, nullptr);
    bool ok = SDL_GetRendererOutputSize(r, &width, &height) == 0 && width > 0 && height > 0;
    if (ok) {
        pixels.assign(static_cast<size_t>(width) * height, 0);
        ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
    }
    SDL_SetRenderTarget(r, previous);
    return ok;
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
