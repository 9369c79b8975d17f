#pragma once
// The one rule that places the text of a guide hint: of the spots on the
// canvas, the one nearest where the text would like to be that covers none of
// the boxes kept clear (counters, labels, buttons, cells, sockets, what the
// hint points at and its own hand). No hint is nudged on its own: every hint
// asks this rule, so a new control or a moved one is respected by all.
#include <optional>
#include <vector>

#include "platform/Math.h"

namespace platform {
class Object;
class Renderer;
}  // namespace platform

// A box in UI units (origin at the canvas centre, y up).
struct HintBox {
    platform::Vec2 centre;
    platform::Vec2 half;

    bool Overlaps(const HintBox& other) const;
    // The box of an object's area of `size` local units, in UI units.
    static HintBox Of(const platform::Object& object, platform::Vec2 size);
};

class HintLayout {
  public:
    static constexpr float STEP = 12;    // UI units between two spots tried
    static constexpr float MARGIN = 16;  // kept free along the canvas edges

    static HintBox Canvas();
    // A panel (or a shade) over the whole canvas: what lies under it is out of reach.
    static bool IsFullScreen(const platform::Object& object);
    // The centre for a box of half size `half`, nearest `wanted`, that stays
    // on the canvas and overlaps nothing in `keepClear`; none when no spot is free.
    static std::optional<platform::Vec2> Place(platform::Vec2 wanted, platform::Vec2 half,
                                               const std::vector<HintBox>& keepClear);

    // What a hint must not cover below `scope`, which is one panel, or the
    // whole scene (null): every visible label with its backing, every control
    // with a hit area smaller than the canvas, and every piece of `keepKind`.
    // Nothing below `except` (the guide itself) counts.
    static std::vector<HintBox> KeepClear(const platform::Object& root, const platform::Object* except,
                                          const char* keepKind, platform::Renderer* renderer);
};
