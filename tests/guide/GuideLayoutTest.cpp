// Where the hints put their text: on the canvas, and over nothing the player
// needs, for every hint of the guide as a new player meets it.
#include <gtest/gtest.h>

#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "firing/WallManager.h"
#include "guide/GuideFixture.h"
#include "guide/HintLayout.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/headless/HeadlessRenderer.h"

namespace {

using platform::DrawCall;
using platform::Object;

// Checks that a hint's bubble stays clear of what the player needs. ExpectClear compares the
// bubble with the controls found by NamedControls and the texts found by VisibleTexts. The boxes
// share one coordinate system, with its origin in the middle of the canvas, y pointing up, and
// sizes given as halves.
class GuideLayout : public GuideFixture {
  protected:
    // The panel the hint points into, if any: what lies behind it is dimmed.
    static const Object* PanelOf(const Object* target) {
        // The walk starts at the target itself and goes on to the root, overwriting as it climbs,
        // so the outermost full-screen object wins. A null target, or one outside any panel, gives
        // null, and then controls all over the scene count.
        const Object* panel = nullptr;
        for (const Object* o = target; o; o = o->Parent()) {
            if (HintLayout::IsFullScreen(*o)) panel = o;
        }
        return panel;
    }
    static std::optional<HintBox> BoxOf(const Object& o) {
        // The touch area goes before the drawn size, since the two can differ and it is the touch
        // that must not be blocked. An object with neither a hit area nor a known drawn size has
        // no box, and NamedControls leaves it out.
        if (o.hitSize.x > 0) return HintBox::Of(o, o.hitSize);
        if (const auto* sprite = dynamic_cast<const platform::Sprite*>(&o))
            return HintBox::Of(o, sprite->size);
        if (const auto* shape = dynamic_cast<const platform::Shape*>(&o)) return HintBox::Of(o, shape->size);
        return std::nullopt;
    }
    // The controls and counters a player needs, by name, where they are in view.
    std::vector<std::pair<std::string, HintBox>> NamedControls(const Object* panel) {
        std::vector<std::pair<std::string, const Object*>> named;
        for (const char* name : {"buy",
                                 "shop",
                                 "career",
                                 "speed",
                                 "wheel",
                                 "settings",
                                 "ruby",
                                 "coin-balance.pill",
                                 "ruby-balance.pill",
                                 "per-second.back",
                                 "reload.pay",
                                 "reload.watch",
                                 "reload.dismantle",
                                 "reload.close",
                                 "speed.buy",
                                 "speed.watch",
                                 "speed.close",
                                 "wheel.spin",
                                 "wheel.watch",
                                 "wheel.close",
                                 "helicopter.image.body"}) {
            // Find gives null for a control that is not reachable now. The null is stored all the
            // same and dropped by the filter at the end.
            named.emplace_back(name, GetScene().Find(name));
        }
        // Cells and sockets are added through their pointers instead of a name lookup, so they
        // count even while a script could not reach them.
        for (MergingPlace* cell : Home().mergingManager->places)
            named.emplace_back("cell:" + std::to_string(cell->GetPlaceIndex()), cell);
        for (int i = 0; i < 5; ++i) named.emplace_back("socket:" + std::to_string(i), &Socket(i));
        const Object* wall = WallManager::Instance();
        named.emplace_back("wall badge", wall->FindChild("badge"));
        named.emplace_back("wall health", wall->FindChild("health"));
        std::vector<std::pair<std::string, HintBox>> out;
        for (const auto& [name, object] : named) {
            // With a panel open only its own descendants matter: the bubble may cover what is
            // dimmed behind it.
            if (!object || !object->IsActive() || (panel && !object->IsDescendantOf(panel))) continue;
            if (const auto box = BoxOf(*object)) out.emplace_back(name, *box);
        }
        return out;
    }
    // Every text drawn over the topmost dimmed backdrop, and under the hint.
    std::vector<DrawCall> VisibleTexts(const GuideHint& hint) {
        // Draws a fresh frame first, so that the recorded calls show the scene as it is at this
        // moment and not at the last step.
        GetScene().Render(*Headless().renderer, nullptr, {});
        const std::vector<DrawCall>& calls = Headless().renderer->LastFrame();
        // Index of the last backdrop before the hint: a rectangle at least as large as the canvas
        // and more than 0.3 opaque. For the calls text A, backdrop, text B, hint it becomes 1, and
        // only B is returned. Without a backdrop it stays 0 and the texts from the start of the
        // frame count.
        size_t from = 0;
        for (size_t i = 0; i < calls.size(); ++i) {
            // The hint is recognised by its text. Stopping here keeps a backdrop drawn after it
            // from hiding the texts below it.
            if (calls[i].text == hint.text) break;
            if (calls[i].kind == DrawCall::Kind::Rect && calls[i].rect.w >= platform::CANVAS_WIDTH &&
                calls[i].rect.h >= platform::CANVAS_HEIGHT && calls[i].color.a > 0.3f)
                from = i;
        }
        std::vector<DrawCall> out;
        for (size_t i = from; i < calls.size() && calls[i].text != hint.text; ++i) {
            if (calls[i].kind == DrawCall::Kind::Text && !calls[i].text.empty()) out.push_back(calls[i]);
        }
        return out;
    }
    // Turns a drawn rectangle, given by its top left corner with y pointing down, into a box with
    // its centre measured from the middle of the canvas. On a canvas 1080 wide, x 0 and width 200
    // give centre 0 + 100 - 540 = -440 and half width 100.
    static HintBox FromCanvas(platform::Rect r) {
        return {{r.x + r.w / 2 - platform::CANVAS_WIDTH / 2.f, platform::CANVAS_HEIGHT / 2.f - r.y - r.h / 2},
                {r.w / 2, r.h / 2}};
    }

    void ExpectClear(const GuideHint& hint) {
        const std::optional<HintBox> bubble = hint.Bubble();
        // Must come before the bubble is dereferenced below. A failure leaves only this helper, so
        // the calling test goes on to its next check.
        ASSERT_TRUE(bubble.has_value()) << "the text is shown";
        const HintBox canvas = HintLayout::Canvas();
        // Distance of the centre from the middle plus half the size is the farthest edge, so one
        // comparison covers left and right. The 0.01 absorbs float rounding.
        EXPECT_LE(std::abs(bubble->centre.x) + bubble->half.x, canvas.half.x + 0.01f) << "on the canvas";
        EXPECT_LE(std::abs(bubble->centre.y) + bubble->half.y, canvas.half.y + 0.01f) << "on the canvas";
        for (const auto& [name, box] : NamedControls(PanelOf(hint.Target()))) {
            EXPECT_FALSE(bubble->Overlaps(box)) << "covers " << name;
        }
        for (const DrawCall& text : VisibleTexts(hint)) {
            EXPECT_FALSE(bubble->Overlaps(FromCanvas(text.rect)))
                << "covers the text \"" << text.text << "\"";
        }
    }
};

TEST_F(GuideLayout, NoHintCoversACounterALabelOrAControl) {
    // What the step points at comes into being: a name is a tap, two a drag.
    using Actions = std::vector<std::vector<std::string>>;
    struct Case {
        Step step;
        const char* hint;
        Actions setUp;
    };
    const Actions socketed = {{"buy"}, {"cell:0", "socket:0"}};
    const Case cases[] = {
        {Step::Buy, "buyGuide", {}},
        {Step::Merge, "mergeGuide", {{"buy"}, {"buy"}}},
        {Step::Shoot, "shootGuide", {{"buy"}}},
        {Step::TapSocket, "socketGuide", socketed},
        {Step::Reload, "reloadGuide", {{"buy"}, {"cell:0", "socket:0"}, {"socket:0"}}},
        {Step::BonusSocket, "lockedSocketGuide", socketed},
        {Step::Shop, "shopGuide", socketed},
        {Step::SpeedButton, "speedUpButtonGuide", socketed},
        {Step::SpeedBoost, "speedUpGuide", {{"speed"}}},
        {Step::Helicopter, "helicopterGuide", socketed},
        {Step::WheelButton, "wheelOfFortuneGuide", socketed},
        {Step::WheelSpin, "wheelOfFortuneSpinGuide", {{"wheel"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        // Restarts the game for each case, so no case inherits the board or the open panels of the
        // one before. The coins are set afterwards, on the running game, so that the purchases in
        // the setup do not depend on a new player's balance.
        StartAtStep(c.step);
        CurrencyController::SetBalance(CurrencyController::COIN, 1000);
        for (const auto& action : c.setUp) {
            if (action.size() == 1)
                Tap(action[0]);
            else
                Drag(action[0], action[1]);
        }
        Wait(0.6);
        // Gives up the whole test on a mismatch, as the shown hint is dereferenced next and
        // measuring a different one would prove nothing.
        ASSERT_EQ(Hint(), c.hint);
        const GuideHint& hint = *Guide().ShownHint();
        // Without a target PanelOf would find no panel, and controls dimmed behind one would be
        // counted as covered.
        ASSERT_NE(hint.Target(), nullptr);
        // A second of the animation: the hand moves, the helicopter flies.
        for (int i = 0; i < 4; ++i) {
            // The first check runs before any waiting, so the four fall at 0, 1, 2 and 3 layout
            // periods.
            SCOPED_TRACE(i);
            ExpectClear(hint);
            Wait(GuideHint::LAYOUT_PERIOD);
        }
    }
}

// Tests the placing rule by itself on made-up boxes, without starting a game.
TEST(HintLayoutRule, TheNearestFreeSpotOnTheCanvasOrNone) {
    const platform::Vec2 half{100, 40};
    const HintBox blocker{{0, 0}, {150, 60}};
    struct Case {
        const char* what;
        platform::Vec2 wanted;
        std::vector<HintBox> keepClear;
        std::optional<platform::Vec2> spot;
    };
    // The blocker reaches up to y 60 and the bubble is 40 high on each side of its centre, so from
    // y 90 it must rise to at least 100; 108 leaves a gap of 8, while going below would mean
    // moving 190 or more. On the canvas, half the width of 540 less 16 at the edge less the
    // bubble's 100 gives 424. The last blocker is larger than the canvas, so no spot is left.
    const Case cases[] = {
        {"free where it would like to be", {0, 0}, {}, platform::Vec2{0, 0}},
        {"pushed past a blocker, the short way", {0, 90}, {blocker}, platform::Vec2{0, 108}},
        {"kept on the canvas", {2000, 0}, {}, platform::Vec2{540 - 16 - 100, 0}},
        {"no room anywhere", {0, 0}, {{{0, 0}, {2000, 2000}}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto spot = HintLayout::Place(c.wanted, half, c.keepClear);
        ASSERT_EQ(spot.has_value(), c.spot.has_value());
        // Both sides are known to agree here, so this also protects the expected spot from being
        // read when it is empty.
        if (!spot) continue;
        // The spot may be off by one STEP on each axis. The overlap check below has no such slack,
        // so a spot within the tolerance still fails if it touches a blocker's area.
        EXPECT_NEAR(spot->x, c.spot->x, HintLayout::STEP);
        EXPECT_NEAR(spot->y, c.spot->y, HintLayout::STEP);
        for (const HintBox& k : c.keepClear) EXPECT_FALSE((HintBox{*spot, half}).Overlaps(k));
    }
}

}  // namespace
