/*
 * Checks one-shot delayed tasks that belong to an owner object: when they run, in what order, and
 * when they are dropped. Each test makes its owners in the fixture's scene, schedules lambdas that
 * change local variables by reference, and then steps time by hand. Those locals have to outlive
 * the steps in which the tasks run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "shell/Timer.h"

namespace {

class TimerTest : public ShellFixture {
  protected:
    platform::Object& MakeOwner() { return *scene->Create<platform::Object>(nullptr, "owner"); }
};

TEST_F(TimerTest, DelayZeroRunsOnTheNextFrameNotDuringTheCall) {
    platform::Object& owner = MakeOwner();
    Frames(1);
    int runs = 0;
    Timer::Schedule(owner, 0, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    Frames(1);
    EXPECT_EQ(runs, 1);
    Frames(3);
    EXPECT_EQ(runs, 1) << "a task runs once";
}

TEST_F(TimerTest, TasksOnOneOwnerRunInTheOrderOfTheirDelays) {
    platform::Object& owner = MakeOwner();
    std::vector<std::string> ran;
    Timer::Schedule(owner, 1, [&] { ran.push_back("1 s"); });
    Timer::Schedule(owner, 0.5f, [&] { ran.push_back("0.5 s"); });
    // 0.45 s is short of both delays; the next 0.6 s brings the total to 1.05 s, past both. The 1
    // s task was scheduled first, so the order must come from the delays.
    RunFor(0.45);
    EXPECT_TRUE(ran.empty());
    RunFor(0.6);
    EXPECT_EQ(ran, (std::vector<std::string>{"0.5 s", "1 s"}));
}

TEST_F(TimerTest, AnOwnerThatGoesAwayTakesItsTaskWithIt) {
    struct Case {
        const char* what;
        bool destroy;  // else deactivate, then activate again once the delay has passed
    };
    const Case cases[] = {{"deactivated", false}, {"destroyed", true}};
    for (const Case& c : cases) {
        platform::Object& owner = MakeOwner();
        platform::Object& other = MakeOwner();
        bool ownerRan = false, otherRan = false;
        Timer::Schedule(owner, 0.5f, [&] { ownerRan = true; });
        Timer::Schedule(other, 0.5f, [&] { otherRan = true; });
        RunFor(0.25);
        if (c.destroy) {
            scene->Destroy(&owner);
        } else {
            owner.SetActive(false);
            // 0.25 s + 0.5 s = 0.75 s, so the 0.5 s delay runs out while the owner is inactive.
            RunFor(0.5);
            owner.SetActive(true);  // coming back does not bring the task back
        }
        RunFor(1);
        EXPECT_FALSE(ownerRan) << c.what;
        EXPECT_TRUE(otherRan) << c.what;
    }
}

}  // namespace
