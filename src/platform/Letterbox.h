#pragma once
// Fits the fixed portrait canvas into a window of any size: the largest
// centred rectangle of the canvas' aspect ratio, with bars on the two sides
// that are left over. Pure arithmetic so the mapping of pointer positions can
// be tested without a window.
#include "platform/Backend.h"
#include "platform/Math.h"

namespace platform {

class Letterbox {
  public:
    // A window of windowWidth x windowHeight pixels (sizes below 1 count as 1).
    Letterbox(int windowWidth, int windowHeight, int canvasWidth = CANVAS_WIDTH,
              int canvasHeight = CANVAS_HEIGHT);

    // Where the canvas lands, in whole window pixels; never empty.
    Rect Viewport() const { return viewport_; }
    // Window pixels per canvas pixel.
    float Scale() const { return scale_; }

    // A window point to the canvas. Points in the bars land outside
    // 0..canvas size; the caller decides what they mean.
    Vec2 ToCanvas(Vec2 windowPoint) const;
    Vec2 ToWindow(Vec2 canvasPoint) const;

  private:
    int canvasWidth_, canvasHeight_;
    Rect viewport_;
    float scale_;
};

}  // namespace platform
