#pragma once
// Colours and boxes the SDL renderer's parts share: how a canvas rectangle
// lands on whole pixels and how our colours become SDL's.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Backend.h"
#include "platform/sdl/DirtyRegion.h"

namespace platform {

inline Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}
inline SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Mirrored rectangles (negative sizes) are drawn the right way round by
// flipping; zero-sized ones draw nothing.
inline Rect Normalised(Rect r) {
    if (r.w < 0) r = {r.x + r.w, r.y, -r.w, r.h};
    if (r.h < 0) r = {r.x, r.y + r.h, r.w, -r.h};
    return r;
}

// The whole pixels a rectangle can touch, with `pad` more on each side for
// filtering and rounding.
inline PixelBox BoxAround(float x0, float y0, float x1, float y1, int pad) {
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
inline PixelBox FilledBox(Rect n) {
    const int x = static_cast<int>(n.x), y = static_cast<int>(n.y);
    return {x, y, x + static_cast<int>(n.w), y + static_cast<int>(n.h)};
}

inline SDL_Rect ToSdlRect(const PixelBox& b) {
    return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
}

constexpr PixelBox CANVAS_BOX{0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};

}  // namespace platform
