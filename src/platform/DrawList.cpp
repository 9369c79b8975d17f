/*
 * Records a frame as a list of plain draw calls and keeps the finished frame beside the one being
 * recorded. Begin empties the current list, the drawing methods append to it through Add, and End
 * turns it into the last frame. Shapes and text are reduced to a covering rectangle as they are
 * recorded.
 */
#include "platform/DrawList.h"

#include <utility>

namespace platform {

// Floating-point rotation and radius compare exactly, so the smallest change makes two calls
// differ.
bool DrawCall::operator==(const DrawCall& o) const {
    return kind == o.kind && rect == o.rect && color == o.color && texture == o.texture &&
           rotation == o.rotation && radius == o.radius && style.size == o.style.size &&
           style.bold == o.style.bold && style.align == o.style.align && at == o.at && text == o.text;
}

void DrawList::Begin(Color clear) {
    current_.clear();
    clear_ = clear;
}

const DrawCall& DrawList::Add(DrawCall call) {
    current_.push_back(std::move(call));
    // This refers into the vector: the next Add may reallocate it and leave the reference
    // dangling.
    return current_.back();
}

const DrawCall& DrawList::DrawTexture(TextureId texture, Rect dst, float rotationDegrees, Color tint) {
    return Add({.kind = DrawCall::Kind::Texture,
                .rect = dst,
                .color = tint,
                .texture = texture,
                .rotation = rotationDegrees});
}

const DrawCall& DrawList::FillRect(Rect rect, Color color) {
    return Add({.kind = DrawCall::Kind::Rect, .rect = rect, .color = color});
}

const DrawCall& DrawList::FillRoundedRect(Rect rect, float radius, Color color) {
    return Add({.kind = DrawCall::Kind::RoundedRect, .rect = rect, .color = color, .radius = radius});
}

const DrawCall& DrawList::FillCircle(Vec2 centre, float radius, Color color) {
    return Add({.kind = DrawCall::Kind::Circle,
                .rect = {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius},
                .color = color,
                .radius = radius});
}

const DrawCall& DrawList::DrawText(const std::string& utf8, Vec2 at, Vec2 size, const TextStyle& style,
                                   Color color) {
    float x = at.x;
    // With the anchor at x = 100 and a width of 40, the box starts at 100, 80 or 60 for left,
    // centre or right. Vertically it is centred on the anchor in all three cases.
    if (style.align == TextAlign::Center) x -= size.x / 2;
    if (style.align == TextAlign::Right) x -= size.x;
    return Add({.kind = DrawCall::Kind::Text,
                .rect = {x, at.y - size.y / 2, size.x, size.y},
                .color = color,
                .text = utf8,
                .style = style,
                .at = at});
}

void DrawList::End() {
    // Swapping hands over the calls without copying; the clear must come after it, since current_
    // then holds the older frame.
    last_.swap(current_);
    current_.clear();
    lastClear_ = clear_;
}

}  // namespace platform
