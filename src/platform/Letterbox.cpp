#include "platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

Letterbox::Letterbox(int windowWidth, int windowHeight, int canvasWidth, int canvasHeight)
    : canvasWidth_(std::max(1, canvasWidth)), canvasHeight_(std::max(1, canvasHeight)) {
    const int ww = std::max(1, windowWidth), wh = std::max(1, windowHeight);
    scale_ = std::min(static_cast<float>(ww) / canvasWidth_, static_cast<float>(wh) / canvasHeight_);
    // Whole pixels, so the copy into the window has no half-covered edge; the
    // side that fits exactly keeps the window's full size.
    const int w = std::clamp(static_cast<int>(std::lround(canvasWidth_ * scale_)), 1, ww);
    const int h = std::clamp(static_cast<int>(std::lround(canvasHeight_ * scale_)), 1, wh);
    viewport_ = {static_cast<float>((ww - w) / 2), static_cast<float>((wh - h) / 2), static_cast<float>(w),
                 static_cast<float>(h)};
}

// The two axes use the rounded viewport rather than the uniform scale, so the
// canvas corners land exactly on the viewport corners.
Vec2 Letterbox::ToCanvas(Vec2 p) const {
    return {(p.x - viewport_.x) * canvasWidth_ / viewport_.w,
            (p.y - viewport_.y) * canvasHeight_ / viewport_.h};
}

Vec2 Letterbox::ToWindow(Vec2 p) const {
    return {viewport_.x + p.x * viewport_.w / canvasWidth_, viewport_.y + p.y * viewport_.h / canvasHeight_};
}

}  // namespace platform
