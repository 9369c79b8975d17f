/*
 * Runs a step list to its end in one call, one turn at a time, and past a step that throws. The
 * steps append letters to a string of the test, so that string shows both their order and how many
 * turns each took. They hold it by reference, so it has to outlive the list.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "platform/StepList.h"

using platform::StepList;
using namespace std::chrono_literals;

namespace {

// "a", then "b" three turns long, then "c", each writing what it did into `log`.
StepList ThreeSteps(std::string& log) {
    StepList steps;
    steps.Add([&log] { log += "a"; });
    // The count lives in the lambda, which is why it is mutable; returning true on the third call
    // ends the step after "bbb".
    steps.AddRepeated([&log, turns = 0]() mutable {
        log += "b";
        return ++turns == 3;
    });
    steps.Add([&log] { log += "c"; });
    return steps;
}

}  // namespace

TEST(StepList, RunAllTakesEveryStepInOrderAndRepeatsOneUntilItIsDone) {
    std::string log;
    StepList steps = ThreeSteps(log);
    steps.RunAll();
    EXPECT_EQ(log, "abbbc");
    EXPECT_TRUE(steps.Done());
}

TEST(StepList, ANoTimeBudgetRunsOneTurnACallAndSaysDoneOnlyAfterTheLast) {
    std::string log;
    StepList steps = ThreeSteps(log);
    const char* afterEachCall[] = {"a", "ab", "abb", "abbb", "abbbc"};
    for (size_t i = 0; i < std::size(afterEachCall); ++i) {
        const bool done = steps.RunFor(0us);
        EXPECT_EQ(log, afterEachCall[i]) << "call " << i;
        // Only i = 4 expects true: the call that runs "c" reports done itself, with no further
        // empty call needed to find out.
        EXPECT_EQ(done, i + 1 == std::size(afterEachCall)) << "call " << i;
    }
    EXPECT_TRUE(steps.RunFor(0us)) << "nothing left stays done";
    EXPECT_EQ(log, "abbbc");
}

TEST(StepList, AStepThatThrowsIsNotRunAgainAndTheRestStillRuns) {
    std::string log;
    StepList steps;
    steps.Add([&log] {
        log += "x";
        throw std::runtime_error("broken content");
    });
    steps.Add([&log] { log += "y"; });
    EXPECT_THROW(steps.RunFor(0us), std::runtime_error);
    EXPECT_FALSE(steps.Done());
    steps.RunAll();
    EXPECT_EQ(log, "xy");
}
