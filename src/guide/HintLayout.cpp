/*
 * Finds a place for a hint's text bubble that covers nothing the player needs. KeepClear walks an
 * object tree and turns its visible labels, their backing shapes, touch areas and sprites of one
 * chosen kind into boxes. Place then tries spots across the canvas, nearest to the wanted one
 * first, until a bubble fits between those boxes. All boxes are in UI units, whichever layer their
 * object is drawn in, so they can be compared directly. Nothing is kept between calls, so a caller
 * with moving targets has to ask again.
 */
#include "guide/HintLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"

using platform::Vec2;

namespace {

// A shape behind a label (a pill, a badge, a bar) is part of what it shows;
// a panel's card is not, or nothing inside a panel could be pointed at.
constexpr float BACKING_MAX_HEIGHT = 200;

Vec2 ToUi(const platform::Object& object) {
    const Vec2 canvas = platform::Camera::ToCanvas(object.GetLayer(), object.WorldPosition());
    return platform::Camera::FromCanvas(platform::Layer::UI, canvas).XY();
}

// Without a renderer the width is an estimate of 0.6 of the font size per byte: 10 bytes at size
// 40 give 240. The label's position is taken as its anchor, so left- and right-aligned text shifts
// the box by half its width.
HintBox LabelBox(const platform::Label& label, platform::Renderer* renderer) {
    const float width =
        renderer ? label.PreferredWidth(*renderer)
                 : static_cast<float>(platform::Label::PlainText(label.text).size()) * label.fontSize * 0.6f;
    HintBox box = HintBox::Of(label, {width, label.fontSize});
    if (label.align == platform::TextAlign::Left) box.centre.x += box.half.x;
    if (label.align == platform::TextAlign::Right) box.centre.x -= box.half.x;
    return box;
}

void AddBacking(const platform::Object& object, std::vector<HintBox>& out) {
    const auto* shape = dynamic_cast<const platform::Shape*>(&object);
    if (!shape) return;
    const HintBox box = HintBox::Of(*shape, shape->size);
    if (box.half.y * 2 <= BACKING_MAX_HEIGHT) out.push_back(box);
}

}  // namespace

// Strict comparison: boxes that only touch don't overlap. With half widths 50 and 30, centres 80
// apart are still clear.
bool HintBox::Overlaps(const HintBox& o) const {
    return std::abs(centre.x - o.centre.x) < half.x + o.half.x &&
           std::abs(centre.y - o.centre.y) < half.y + o.half.y;
}

// The object's position is taken as the centre of the box. Scale is made positive because a
// mirrored object would otherwise get a negative half size and break Overlaps. Rotation is not
// considered.
HintBox HintBox::Of(const platform::Object& object, Vec2 size) {
    const platform::Vec3 scale = object.WorldScale();
    const float ppu = platform::Camera::PixelsPerUnit(object.GetLayer());
    return {ToUi(object), {std::abs(size.x * scale.x) * ppu / 2, std::abs(size.y * scale.y) * ppu / 2}};
}

bool HintLayout::IsFullScreen(const platform::Object& object) {
    return object.hitSize.x >= platform::CANVAS_WIDTH && object.hitSize.y >= platform::CANVAS_HEIGHT;
}

HintBox HintLayout::Canvas() {
    return {{0, 0}, {platform::CANVAS_WIDTH * 0.5f - MARGIN, platform::CANVAS_HEIGHT * 0.5f - MARGIN}};
}

std::optional<Vec2> HintLayout::Place(Vec2 wanted, Vec2 half, const std::vector<HintBox>& keepClear) {
    const HintBox canvas = Canvas();
    const Vec2 room{canvas.half.x - half.x, canvas.half.y - half.y};
    // A box larger than the canvas has no valid spot, and the clamps below need a non-negative
    // room.
    if (room.x < 0 || room.y < 0) return std::nullopt;
    // Every spot of a grid through the wanted one (clamped onto the canvas),
    // nearest first.
    const Vec2 from{std::clamp(wanted.x, -room.x, room.x), std::clamp(wanted.y, -room.y, room.y)};
    std::vector<Vec2> spots;
    // Starts at the lowest grid column still on the canvas that keeps from.x on the grid. Were
    // STEP 20, with room.x 100 and from.x 50, columns would run from -90 to 90.
    for (float x = from.x - std::floor((from.x + room.x) / STEP) * STEP; x <= room.x; x += STEP) {
        for (float y = from.y - std::floor((from.y + room.y) / STEP) * STEP; y <= room.y; y += STEP) {
            spots.push_back({x, y});
        }
    }
    const auto distance = [wanted](Vec2 p) {
        return (p.x - wanted.x) * (p.x - wanted.x) + (p.y - wanted.y) * (p.y - wanted.y);
    };
    // Distance is to the unclamped wish. The stable sort settles ties by lower x, then lower y, so
    // equal input gives the same spot.
    std::stable_sort(spots.begin(), spots.end(), [&](Vec2 a, Vec2 b) { return distance(a) < distance(b); });
    for (const Vec2 spot : spots) {
        const HintBox box{spot, half};
        if (std::none_of(keepClear.begin(), keepClear.end(),
                         [&](const HintBox& k) { return box.Overlaps(k); }))
            return spot;
    }
    return std::nullopt;
}

std::vector<HintBox> HintLayout::KeepClear(const platform::Object& root, const platform::Object* except,
                                           const char* keepKind, platform::Renderer* renderer) {
    std::vector<HintBox> out;
    std::vector<const platform::Object*> stack{&root};
    while (!stack.empty()) {
        const platform::Object* object = stack.back();
        // Children are pushed only after this check, so skipping an object drops its whole
        // subtree.
        stack.pop_back();
        // Out of sight: inactive, being destroyed, or drawn fully transparent.
        if (object == except || !object->IsActiveSelf() || object->IsDestroying() || object->color.a <= 0)
            continue;
        for (const platform::Object* child : object->Children()) stack.push_back(child);

        const auto* label = dynamic_cast<const platform::Label*>(object);
        if (label && !label->text.empty()) {
            out.push_back(LabelBox(*label, renderer));
            // The pill, badge or bar the text sits on: its parent, or a shape beside it.
            if (const platform::Object* group = object->Parent()) {
                AddBacking(*group, out);
                for (const platform::Object* sibling : group->Children()) {
                    if (sibling != object && sibling->IsActiveSelf()) AddBacking(*sibling, out);
                }
            }
        }
        // A full-screen touch area would block every spot, so it is left out while its children
        // still count.
        if ((object->hitSize.x > 0 || object->hitSize.y > 0) && !IsFullScreen(*object))
            out.push_back(HintBox::Of(*object, object->hitSize));
        if (keepKind && object->Kind() == keepKind) {
            if (const auto* sprite = dynamic_cast<const platform::Sprite*>(object))
                out.push_back(HintBox::Of(*sprite, sprite->size));
        }
    }
    return out;
}
