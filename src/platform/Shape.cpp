/*
 * Draws a filled rectangle, rounded rectangle or circle in the rectangle the draw context gives
 * for its size, with alpha 1 passed to the tint in place of the color's own.
 */
#include "platform/Shape.h"

#include <cmath>

#include "platform/DrawContext.h"

namespace platform {

void Shape::Draw(DrawContext& ctx) const {
    const Rect r = ctx.RectFor(size);
    const Color c = ctx.Tint(Color{color.r, color.g, color.b, 1.f});
    switch (form) {
        case Form::Rect:
            ctx.renderer.FillRect(r, c);
            break;
        case Form::RoundedRect:
            ctx.renderer.FillRoundedRect(r, radius * std::abs(ctx.pixelsPerLocalUnit.y), c);
            break;
        case Form::Circle:
            // The width alone sets the radius; the height only helps to place the centre.
            ctx.renderer.FillCircle({r.x + r.w / 2, r.y + r.h / 2}, std::abs(r.w) / 2, c);
            break;
    }
}

}  // namespace platform
