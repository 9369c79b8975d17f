// The SDL renderer's painters: how each kind of draw call is put on the
// canvas, and the textures made once to make that fast.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/SdlPixels.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSystem.h"

namespace platform {
namespace {

// Translucent fills at least this large are blended from a strip texture.
constexpr float STRIP_MIN_PIXELS = 256 * 256;

}  // namespace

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

void SdlRenderer::Replay(const DrawCall& c) {
    switch (c.kind) {
        case DrawCall::Kind::Texture:
            DrawTextureNow(c.texture, c.rect, c.rotation, c.color);
            break;
        case DrawCall::Kind::Rect:
            FillRectNow(c.rect, c.color);
            break;
        case DrawCall::Kind::RoundedRect:
        case DrawCall::Kind::Circle:
            FillRoundedRectNow(c.rect, c.radius, c.color);
            break;
        case DrawCall::Kind::Text:
            text_.Draw(c.text, c.at, c.style, c.color);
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

}  // namespace platform
