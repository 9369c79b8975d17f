#pragma once
// The orthographic camera and the UI canvas mapping. Both layers use y up with
// the origin at the centre of the canvas; the world is measured in units of
// PIXELS_PER_UNIT canvas pixels, the UI layer directly in canvas pixels.
#include "platform/Backend.h"
#include "platform/Math.h"

namespace platform {

enum class Layer { World, UI };

struct Camera {
    static constexpr float PIXELS_PER_UNIT = 192.f;  // the canvas is 10 units high

    static float PixelsPerUnit(Layer layer) { return layer == Layer::World ? PIXELS_PER_UNIT : 1.f; }
    // A layer position to canvas pixels (y down, origin top-left).
    static Vec2 ToCanvas(Layer layer, Vec3 p) {
        const float s = PixelsPerUnit(layer);
        return {CANVAS_WIDTH * 0.5f + p.x * s, CANVAS_HEIGHT * 0.5f - p.y * s};
    }
    // A canvas point to a layer position at the given depth.
    static Vec3 FromCanvas(Layer layer, Vec2 canvas, float depth = 0) {
        const float s = PixelsPerUnit(layer);
        return {(canvas.x - CANVAS_WIDTH * 0.5f) / s, (CANVAS_HEIGHT * 0.5f - canvas.y) / s, depth};
    }
};

}  // namespace platform
