/*
 * Checks delayed tasks and coroutine sequences against a game clock that moves only when the scene
 * is ticked. A test schedules work on an owner object, steps frames and looks at what has run. The
 * owner decides the life of the work: destroying or deactivating it, or a parent, cancels what is
 * pending. Waits are often stepped about 0.05 s too long, because a task can only run on a frame
 * boundary.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/Scheduler.h"

using namespace platform;

class SchedulerTest : public ::testing::Test, public SceneFixture {};

TEST_F(SchedulerTest, TasksRunInDelayOrderNotScheduleOrder) {
    Object* owner = scene.Create<Object>(nullptr, "owner");
    std::vector<std::string> ran;
    scene.Tasks().Schedule(*owner, 1.0, [&] { ran.push_back("1.0"); });
    scene.Tasks().Schedule(*owner, 0.5, [&] { ran.push_back("0.5"); });
    scene.Tasks().Schedule(*owner, 0.25, [&] { ran.push_back("0.25"); });
    // Stops between the second and third delays; the next 0.5 s brings the total to 1.1 s, past
    // the last one.
    RunFor(0.6);
    EXPECT_EQ(ran, (std::vector<std::string>{"0.25", "0.5"}));
    RunFor(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"0.25", "0.5", "1.0"}));
}

TEST_F(SchedulerTest, ZeroDelayRunsOnTheNextFrameNotDuringTheCall) {
    Object* owner = scene.Create<Object>(nullptr, "owner");
    int runs = 0;
    scene.Tasks().Schedule(*owner, 0, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    Frames(1);
    EXPECT_EQ(runs, 1);

    // Scheduled from inside a running task: still not in the same frame.
    int nested = 0;
    // The outer task runs in the first frame and queues the inner one with no delay. Running it in
    // that same frame would let a task that reschedules itself loop without end.
    scene.Tasks().Schedule(*owner, 0, [&] { scene.Tasks().Schedule(*owner, 0, [&] { ++nested; }); });
    Frames(1);
    EXPECT_EQ(nested, 0);
    Frames(1);
    EXPECT_EQ(nested, 1);
}

TEST_F(SchedulerTest, TaskDiesWithItsOwner) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; scene and owner
        // come in as arguments.
        void (*kill)(Scene&, Object*);
    };
    const Case cases[] = {
        {"destroyed", [](Scene& s, Object* o) { s.Destroy(o); }},
        {"deactivated", [](Scene&, Object* o) { o->SetActive(false); }},
        {"parent deactivated", [](Scene&, Object* o) { o->Parent()->SetActive(false); }},
        {"deactivated and back",
         [](Scene&, Object* o) {
             // The owner is active again long before the task is due, so a check made only at the
             // due time would miss this case. The deactivation itself has to cancel the task.
             o->SetActive(false);
             o->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* parent = scene.Create<Object>(nullptr, "parent");
        Object* owner = scene.Create<Object>(parent, "owner");
        bool ran = false;
        scene.Tasks().Schedule(*owner, 0.5, [&] { ran = true; });
        // Two frames are about 0.03 s, so the task is still pending when its owner is hit.
        Frames(2);
        c.kill(scene, owner);
        RunFor(1);
        EXPECT_FALSE(ran);
        scene.Destroy(parent);
        Frames(1);
    }
}

TEST_F(SchedulerTest, GameClockStandsStillWhilePaused) {
    Object* owner = scene.Create<Object>(nullptr, "owner");
    bool ran = false;
    scene.Tasks().Schedule(*owner, 0.5, [&] { ran = true; });
    clock.SetPaused(true);
    // Counted frames, because RunFor loops until the clock has moved and would never return while
    // it is paused. 120 frames would be 2 s, four times the delay.
    Frames(120);
    EXPECT_FALSE(ran);
    clock.SetPaused(false);
    RunFor(0.55);
    EXPECT_TRUE(ran);
}

// A loop like a weapon's firing loop: wait, then act, forever.
struct Looper : Object {
    double interval = 1.0;
    std::vector<double> shots;
    // The body reads interval afresh each time it reaches the wait, and it reaches the object
    // through the captured this, so the sequence must not outlive its Looper.
    Sequence loop{*this, [this]() -> Routine {
                      for (;;) {
                          co_await WaitSeconds{interval};
                          shots.push_back(GetScene().Time());
                      }
                  }};
};

TEST_F(SchedulerTest, StoppedSequenceResumesWhereItStood) {
    Looper* l = scene.Create<Looper>(nullptr);
    l->loop.Start();
    RunFor(2.05);
    ASSERT_EQ(l->shots.size(), 2u);
    RunFor(0.5);  // halfway through the third wait
    l->loop.Stop();
    RunFor(3);
    EXPECT_EQ(l->shots.size(), 2u) << "a stopped loop does not fire";
    const double restartedAt = clock.Now();
    l->loop.Start();
    // Start runs the body up to its next wait before returning, so the third shot is there without
    // a tick and carries the current clock time.
    ASSERT_EQ(l->shots.size(), 3u) << "starting again resumes after the wait: the shot comes at once";
    EXPECT_DOUBLE_EQ(l->shots.back(), restartedAt);
    RunFor(1.05);
    EXPECT_EQ(l->shots.size(), 4u) << "then one every interval";
}

TEST_F(SchedulerTest, IntervalIsReadWhenTheWaitBegins) {
    Looper* l = scene.Create<Looper>(nullptr);
    l->interval = 3;
    l->loop.Start();
    RunFor(1);
    l->interval = 1.5;  // a wait that has begun is not shortened
    // Now at about 3.05 s. Had the new interval cut the first wait short, shots at 1.5 and 3 would
    // make two here instead of one.
    RunFor(2.05);
    ASSERT_EQ(l->shots.size(), 1u);
    EXPECT_NEAR(l->shots[0], 3.0, 0.02);
    RunFor(1.5);
    EXPECT_EQ(l->shots.size(), 2u);
}

TEST_F(SchedulerTest, SequenceStopsWhenItsOwnerIsDeactivated) {
    Looper* l = scene.Create<Looper>(nullptr);
    l->loop.Start();
    RunFor(0.5);
    l->SetActive(false);
    l->SetActive(true);
    RunFor(3);
    EXPECT_TRUE(l->shots.empty());
    EXPECT_FALSE(l->loop.IsRunning());
}

TEST_F(SchedulerTest, SequenceOwnerDestroyedInsideItsOwnBodyIsSafe) {
    struct SelfDestruct : Object {
        int steps = 0;
        Sequence seq{*this, [this]() -> Routine {
                         co_await WaitSeconds{0.1};
                         ++steps;
                         // Called from within the running coroutine, so the sequence has to
                         // survive until the body gives up control; the object itself goes at the
                         // end of the frame.
                         GetScene().Destroy(this);
                         co_await WaitSeconds{0.1};
                         ++steps;
                     }};
    };
    auto* s = scene.Create<SelfDestruct>(nullptr);
    Handle<SelfDestruct> h(s);
    s->seq.Start();
    RunFor(1);
    EXPECT_FALSE(h);
}

TEST(SchedulerSceneTest, ASceneMadeLateWaitsFromTheClocksTime) {
    platform::GameClock clock;
    // The task is due at 100.5. A scene counting from 0 would make it due at 0.5 and run it on the
    // very first tick.
    clock.Advance(100);
    Scene scene(clock);
    Object* owner = scene.Create<Object>(nullptr, "owner");
    bool ran = false;
    scene.Tasks().Schedule(*owner, 0.5, [&] { ran = true; });
    scene.Tick(1.f / 60.f);
    EXPECT_FALSE(ran) << "a wait set while the scene is built counts from the clock, not from 0";
    // With the tick above this makes 41 frames, about 0.68 s, which is past the delay.
    for (int i = 0; i < 40; ++i) scene.Tick(1.f / 60.f);
    EXPECT_TRUE(ran);
}
