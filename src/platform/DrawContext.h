#pragma once
// What an object needs to draw itself: the renderer, the texture library and
// its own world transform already turned into canvas pixels.
#include "platform/Backend.h"
#include "platform/Math.h"

namespace platform {

class TextureLibrary;

class DrawContext {
  public:
    Renderer& renderer;
    TextureLibrary* textures;  // null when the scene draws without art
    Vec2 centre;               // the object's position on the canvas
    Vec2 pixelsPerLocalUnit;   // local size 1 x 1 spans this many canvas pixels
    float rotation;            // degrees, counter-clockwise
    float alpha;               // inherited opacity

    // A rectangle of `size` local units centred on the object, in canvas pixels.
    Rect RectFor(Vec2 size) const {
        const float w = size.x * pixelsPerLocalUnit.x, h = size.y * pixelsPerLocalUnit.y;
        return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    }
    Color Tint(Color c) const { return c.WithAlpha(c.a * alpha); }
};

}  // namespace platform
