/*
 * Checks how a scene routes pointer events to the objects it holds. Each test creates Touchable
 * objects in the fixture's scene, feeds it presses, moves and releases built from world positions,
 * and compares what the objects logged. The objects of a test share one log, so a single
 * comparison covers who was called, how often and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"

using namespace platform;

namespace {
// The log is a vector local to the test body, which ends before the fixture does, so no event may
// reach a Touchable during teardown.
struct Touchable : Object {
    std::vector<std::string>& log;
    // Returned by OnPress: false declines the press, and the scene then offers it to the next
    // object below.
    bool takes;
    Touchable(std::string name, std::vector<std::string>& log, bool takes = true)
        : Object(std::move(name)), log(log), takes(takes) {
        hitSize = {1, 1};
    }
    bool OnPress(const PointerEvent&) override {
        log.push_back("press " + Name());
        return takes;
    }
    void OnDrag(const PointerEvent&) override { log.push_back("drag " + Name()); }
    void OnRelease(const PointerEvent&) override { log.push_back("release " + Name()); }
    void OnClick(const PointerEvent&) override { log.push_back("click " + Name()); }
};

// Events carry canvas positions; converting here lets a test place objects and pointer in the same
// world units.
InputEvent At(InputEvent::Kind kind, Vec3 world) {
    return {kind, Camera::ToCanvas(Layer::World, world)};
}
}  // namespace

class InputTest : public ::testing::Test, public SceneFixture {};

TEST_F(InputTest, PressGoesToTheTopmostObject) {
    std::vector<std::string> log;
    auto* low = scene.Create<Touchable>(nullptr, "low", log);
    auto* high = scene.Create<Touchable>(nullptr, "high", log);
    // The draw orders run against the order of creation, so a scene that let the newest object win
    // would fail here.
    low->drawOrder = 5;
    high->drawOrder = 2;
    scene.HandleInput(At(InputEvent::Kind::PointerDown, {0, 0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"press low"})) << "higher draw order is on top";

    log.clear();
    auto* ui = scene.CreateUi<Touchable>(nullptr, "ui", log);
    ui->hitSize = {200, 200};
    scene.HandleInput(At(InputEvent::Kind::PointerDown, {0, 0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"press ui"})) << "UI is above the world";
}

TEST_F(InputTest, AnObjectThatDeclinesPassesThePressOn) {
    std::vector<std::string> log;
    scene.Create<Touchable>(nullptr, "below", log);
    // Neither draw order is set, so the object created later is asked first. It declines, and the
    // release must then skip it too.
    scene.Create<Touchable>(nullptr, "glass", log, false);
    scene.HandleInput(At(InputEvent::Kind::PointerDown, {0, 0, 0}));
    scene.HandleInput(At(InputEvent::Kind::PointerUp, {0, 0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"press glass", "press below", "release below"}));
}

TEST_F(InputTest, DragAndReleaseGoToTheObjectPressedWherever) {
    std::vector<std::string> log;
    scene.Create<Touchable>(nullptr, "a", log)->localPosition = {-2, 0, 0};
    scene.Create<Touchable>(nullptr, "b", log)->localPosition = {2, 0, 0};
    scene.HandleInput(At(InputEvent::Kind::PointerDown, {-2, 0, 0}));
    // x = 0 lies between the two objects and x = 2 on b, yet both moves belong to a.
    scene.HandleInput(At(InputEvent::Kind::PointerMove, {0, 0, 0}));
    scene.HandleInput(At(InputEvent::Kind::PointerMove, {2, 0, 0}));
    scene.HandleInput(At(InputEvent::Kind::PointerUp, {2, 0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"press a", "drag a", "drag a", "release a"}))
        << "no click: the pointer was let go over another object";

    log.clear();
    scene.HandleInput(At(InputEvent::Kind::PointerDown, {2, 0, 0}));
    // 0.2 away from b's position is still on b, so a click follows the release.
    scene.HandleInput(At(InputEvent::Kind::PointerUp, {2.2f, 0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"press b", "release b", "click b"}));
}

TEST_F(InputTest, PressedObjectDestroyedMidDragGetsNothingMore) {
    std::vector<std::string> log;
    auto* a = scene.Create<Touchable>(nullptr, "a", log);
    scene.HandleInput(At(InputEvent::Kind::PointerDown, {0, 0, 0}));
    scene.Destroy(a);
    // No frame has run since Destroy, so the scene must already have let go of the pressed object
    // when these events arrive.
    scene.HandleInput(At(InputEvent::Kind::PointerMove, {1, 0, 0}));
    scene.HandleInput(At(InputEvent::Kind::PointerUp, {1, 0, 0}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"press a"}));
}
