#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/FrameCompare.h"
#include "platform/sdl/SdlPixels.h"
#include "platform/sdl/SdlSystem.h"
#include "platform/sdl/SvgRaster.h"

namespace platform {
namespace {

// A frame that changed in more than this share of the canvas is drawn whole:
// past it, the passes over the draw calls cost more than the pixels saved.
constexpr double WHOLE_SHARE = 0.6;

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
#ifdef __EMSCRIPTEN__
    WarmUp();
#endif
}

#ifdef __EMSCRIPTEN__
// In a browser without a graphics card (software WebGL) the first use of
// each kind of drawing costs the GPU process a good part of a tenth of a
// second to prepare, and the frame after the first waits for all of it. Drawn
// once here, small, and sent off at once, that work runs while the first
// frame is still being made.
void SdlRenderer::WarmUp() {
    SDL_Renderer* r = system_->Renderer();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 128));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(r, surface);
    SDL_FreeSurface(surface);
    if (!texture) return;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetRenderTarget(r, canvas_);
    const SDL_Rect box{0, 0, 64, 64};
    for (const SDL_BlendMode mode : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE}) {
        SDL_SetRenderDrawBlendMode(r, mode);
        SDL_SetRenderDrawColor(r, 10, 20, 30, 200);
        SDL_RenderFillRect(r, &box);
        SDL_SetTextureBlendMode(texture, mode);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_RenderCopy(r, texture, nullptr, &box);
        SDL_SetTextureColorMod(texture, 200, 100, 50);
        SDL_SetTextureAlphaMod(texture, 100);
        SDL_RenderCopyEx(r, texture, nullptr, &box, 30.0, nullptr, SDL_FLIP_NONE);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    const SDL_Rect dst{0, 0, 32, 32};
    SDL_RenderCopy(r, canvas_, nullptr, &dst);
    SDL_RenderFlush(r);
    SDL_DestroyTexture(texture);
    SDL_SetRenderTarget(r, canvas_);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderFlush(r);
    glFlush();
}
#endif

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
    for (const DrawCall& c : calls_.Current())
        if (c.kind == DrawCall::Kind::Texture && c.texture > 0 &&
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

void SdlRenderer::BeginFrame(Color clear) {
    calls_.Begin(clear);
    bounds_.clear();
}

void SdlRenderer::DrawTexture(TextureId texture, Rect dst, float rotationDegrees, Color tint) {
    bounds_.push_back(BoundsOf(calls_.DrawTexture(texture, dst, rotationDegrees, tint)));
}

void SdlRenderer::FillRect(Rect rect, Color color) {
    bounds_.push_back(BoundsOf(calls_.FillRect(rect, color)));
}

void SdlRenderer::FillRoundedRect(Rect rect, float radius, Color color) {
    bounds_.push_back(BoundsOf(calls_.FillRoundedRect(rect, radius, color)));
}

void SdlRenderer::FillCircle(Vec2 centre, float radius, Color color) {
    if (radius <= 0) return;
    bounds_.push_back(BoundsOf(calls_.FillCircle(centre, radius, color)));
}

void SdlRenderer::DrawText(const std::string& utf8, Vec2 at, const TextStyle& style, Color color) {
    // The very line texture the drawing copies (kept in the line cache).
    const Vec2 size = utf8.empty() ? Vec2{} : text_.Measure(utf8, style);
    bounds_.push_back(BoundsOf(calls_.DrawText(utf8, at, size, style, color)));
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

bool SdlRenderer::Covers(const DrawCall& c, const PixelBox& bounds, const PixelBox& area) {
    // Asked of many calls per box: the cheap refusals first.
    if (!bounds.Contains(area) || Channel(c.color.a) != 255) return false;
    if (c.kind == DrawCall::Kind::Rect) return FilledBox(Normalised(c.rect)).Contains(area);
    if (c.kind != DrawCall::Kind::Texture || c.texture <= 0 ||
        c.texture > static_cast<TextureId>(textures_.size()) || !opaque_[c.texture - 1])
        return false;
    Placement p;
    if (!Place(c.texture, c.rect, c.rotation, p) || !p.exact || p.turned) return false;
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
    const std::vector<DrawCall>& frame = calls_.Current();
    size_t first = 0;
    bool covered = false;
    for (size_t k = frame.size(); k-- > 0;) {
        if (bounds_[k].Intersects(within) && Covers(frame[k], bounds_[k], within)) {
            first = k;
            covered = true;
            break;
        }
    }
    if (!covered) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        const SDL_Color c = ToSdl(calls_.Clear());
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        if (area) {
            const SDL_Rect fill = ToSdlRect(*area);
            SDL_RenderFillRect(r, &fill);  // a clear ignores the clip
        } else {
            SDL_RenderClear(r);
        }
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
    for (size_t k = first; k < frame.size(); ++k)
        if (!area || bounds_[k].Intersects(within)) Replay(frame[k]);
}

Vec2 SdlRenderer::MeasureText(const std::string& utf8, const TextStyle& style) {
    return text_.Measure(utf8, style);
}

bool SdlRenderer::MakeNewPictures(std::chrono::milliseconds budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    for (const DrawCall& c : calls_.Current()) {
        if (c.kind != DrawCall::Kind::Texture) continue;
        const auto pending = rasterising_.find(c.texture);
        if (pending == rasterising_.end()) continue;
        for (auto& part : pending->second.parts) {
            if (part.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) continue;
            if (std::chrono::steady_clock::now() >= until) return false;
            part.wait();
        }
        // Into its texture at once, so the copy to the GPU goes off with this
        // frame, not all of them with the frame that shows them.
        Texture(c.texture);
    }
    return true;
}

void SdlRenderer::EndFrame() {
#ifdef __EMSCRIPTEN__
    // A page has one thread: a frame that shows many new pictures (a scene
    // coming in) would stall for all of them. They are made a few each frame
    // instead, and the frame on screen stays there until they all are. The
    // first frame is made whole: there is nothing on screen to keep.
    catchingUp_ = anyShown_ && !MakeNewPictures(PICTURE_BUDGET);
    if (catchingUp_) {
        glFlush();  // what this frame uploaded: nothing is presented to send it
        return;
    }
#endif
    const Rect viewport = system_->CurrentLetterbox().Viewport();
    const bool redraw = system_->TakeRedraw() || std::exchange(forceWhole_, false);
    bool whole = !anyShown_ || redraw || !(calls_.Clear() == shownClear_);
    region_.Clear();
    if (!whole) {
        CompareFrames(calls_.Last(), shownBounds_, calls_.Current(), bounds_,
                      region_);  // empty when the frame comes out like the one shown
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
        shownClear_ = calls_.Clear();
        anyShown_ = true;
    }
    ++frameCount_;
    if (picturePixels_ > MAX_PICTURE_PIXELS) LetUnusedPicturesGo();
    // What was not drawn again differs from the frame shown only in calls
    // that draw nothing, so this frame is what the canvas holds now.
    calls_.End();
    shownBounds_.swap(bounds_);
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
