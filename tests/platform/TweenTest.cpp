/*
 * Starts tweens on objects of a test scene, lets simulated time pass and checks both the object's
 * transform and how often the completion callback ran. A tween can end by running its time, by
 * being finished early or by being killed, and only the first two call back. The punch tests also
 * check that the scale comes back exactly to where it began.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/Tween.h"

using namespace platform;

class TweenTest : public ::testing::Test, public SceneFixture {};

TEST_F(TweenTest, MoveReachesItsTargetAndCallsBackOnce) {
    Object* o = scene.Create<Object>(nullptr, "o");
    int done = 0;
    scene.GetTweens().Move(*o, {3, 4, 0}, 0.5f).OnComplete([&] { ++done; });
    RunFor(0.25);
    // Halfway through the 0.5 s the object should be halfway to x = 3, so near 1.5.
    EXPECT_NEAR(o->WorldPosition().x, 1.5, 0.1);
    RunFor(0.5);
    EXPECT_EQ(o->WorldPosition(), (Vec3{3, 4, 0}));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ConstantSpeedTakesDistanceOverSpeed) {
    Object* o = scene.Create<Object>(nullptr, "o");
    auto& t = scene.GetTweens().MoveAtSpeed(*o, {0, 10, 0}, 20);
    // The distance is 10 and the speed 20, so 10 / 20 = 0.5 s.
    EXPECT_FLOAT_EQ(t.Duration(), 0.5f);
}

TEST_F(TweenTest, FinishByTagCompletesOnlyThatTag) {
    Object* a = scene.Create<Object>(nullptr, "a");
    Object* b = scene.Create<Object>(nullptr, "b");
    int shotDone = 0, wallDone = 0;
    scene.GetTweens().PunchScale(*a, {0.3f, 0.3f, 0}, 1).SetTag("WeaponShoot").OnComplete([&] {
        ++shotDone;
    });
    scene.GetTweens().PunchScale(*b, {0.3f, 0.3f, 0}, 1).SetTag("WallHit").OnComplete([&] { ++wallDone; });
    RunFor(0.05);
    EXPECT_NE(a->localScale, (Vec3{1, 1, 1}));
    // The callback and the return to rest happen inside this call, as no frame runs before the
    // checks below. The other tag's tween stays in progress until FinishAll.
    scene.GetTweens().Finish("WeaponShoot");
    EXPECT_EQ(shotDone, 1);
    EXPECT_EQ(wallDone, 0);
    EXPECT_EQ(a->localScale, (Vec3{1, 1, 1})) << "a finished punch rests at the original scale";
    scene.GetTweens().FinishAll();
    EXPECT_EQ(wallDone, 1);
    RunFor(2);
    EXPECT_EQ(shotDone, 1) << "finished tweens never call back again";
}

TEST_F(TweenTest, KilledTweensNeverCallBack) {
    Object* o = scene.Create<Object>(nullptr, "o");
    Object* gone = scene.Create<Object>(nullptr, "gone");
    int calls = 0;
    scene.GetTweens().Rotate(*o, 90, 0.2f).OnComplete([&] { ++calls; });
    scene.GetTweens().Scale(*gone, {2, 2, 2}, 0.2f).OnComplete([&] { ++calls; });
    scene.GetTweens().Kill(*o);
    // One tween goes by Kill on a living object, the other with its destroyed target. FinishAll
    // later would call back for either if it were still held.
    scene.Destroy(gone);
    RunFor(0.5);
    scene.GetTweens().FinishAll();
    EXPECT_EQ(calls, 0);
    EXPECT_LT(o->localRotation, 90.f);
    EXPECT_EQ(scene.GetTweens().Count(), 0u);
}

TEST_F(TweenTest, WithReducedMotionAPunchStaysStillButStillEnds) {
    Object* o = scene.Create<Object>(nullptr, "o");
    o->localScale = {0.6f, 0.6f, 1};
    bool done = false;
    Tweens::reducedMotion = true;
    scene.GetTweens().PunchScale(*o, {0.2f, 0.2f, 0}, 0.3f, 10, 1).OnComplete([&] { done = true; });
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_EQ(o->localScale, (Vec3{0.6f, 0.6f, 1}));
    }
    // The flag is static and would carry over into later tests. The checks in the loop do not
    // return on failure, so this line is still reached.
    Tweens::reducedMotion = false;
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, PunchSettlesBackToRest) {
    Object* o = scene.Create<Object>(nullptr, "o");
    // A rest scale other than 1 tells a return to the starting scale from a reset to 1.
    o->localScale = {0.6f, 0.6f, 1};
    scene.GetTweens().PunchScale(*o, {0.2f, 0.2f, 0}, 0.3f, 10, 1);
    float maxX = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        maxX = std::max(maxX, o->localScale.x);
    }
    // A full punch would reach 0.6 + 0.2 = 0.8; the lower bound allows for the peak falling
    // between two sampled frames.
    EXPECT_GT(maxX, 0.65f);
    EXPECT_EQ(o->localScale, (Vec3{0.6f, 0.6f, 1}));
}
