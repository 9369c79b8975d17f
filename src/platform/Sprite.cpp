/*
 * Turns a sprite into one texture draw, rasterised for its on-canvas size.
 */
#include "platform/Sprite.h"

#include <cmath>

#include "platform/DrawContext.h"
#include "platform/TextureLibrary.h"

namespace platform {

void Sprite::Draw(DrawContext& ctx) const {
    if (art.empty() || !ctx.textures) return;
    Rect r = ctx.RectFor(size);
    const int w = static_cast<int>(std::ceil(std::abs(r.w))), h = static_cast<int>(std::ceil(std::abs(r.h)));
    const TextureId id = ctx.textures->Get(art, w, h);
    if (id == 0) return;
    if (flipX) {
        // A negative width mirrors: x 10, w 40 becomes x 50, w -40, the same span.
        r.x += r.w;
        r.w = -r.w;
    }
    ctx.renderer.DrawTexture(id, r, ctx.rotation, ctx.Tint(color));
}

}  // namespace platform
