/*
 * Plays short scripts in the headless game and reads the state back from the JSON files that their
 * dump commands write. The first test follows the two clocks through a pause and a clock change;
 * the second follows what dismiss and the back key open and close. Each script dumps twice, so
 * that the state before and after a step can be compared from a single run.
 */
#include <gtest/gtest.h>

#include "RunGame.h"

TEST(HeadlessScript, PlaysTheScriptAndDumpsTheState) {
    TempDir dir;
    const std::string script = dir.Write("play.txt",
                                         "wait 2.5\n"
                                         "dump " +
                                             dir.File("a.json") +
                                             "\n"
                                             "pause\n"
                                             "clock +600\n"
                                             "wait 5\n"
                                             "resume\n"
                                             "wait 0.5\n"
                                             "dump " +
                                             dir.File("b.json") + "\n");
    // The fixed start time lets the wall clock be checked as an exact sum.
    const GameRun run =
        RunGame("--headless --start-time 1000000 --data-dir " + dir.File("data") + " --script " + script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto a = ReadJson(dir.File("a.json"));
    const auto b = ReadJson(dir.File("b.json"));
    ASSERT_TRUE(a.is_object());
    EXPECT_NEAR(a["time"]["game"].get<double>(), 2.5, 1e-6);
    EXPECT_NEAR(a["time"]["wall"].get<double>(), 1000002.5, 1e-6);
    // Only the waits outside the pause count: 2.5 + 0.5 = 3.0.
    EXPECT_NEAR(b["time"]["game"].get<double>(), 3.0, 1e-6) << "the game clock stands still while paused";
    // The wall clock takes in everything: 3.0 seconds played, 600 set forward and 5 waited while
    // paused, so 1000608.
    EXPECT_NEAR(b["time"]["wall"].get<double>(), 1000000 + 3.0 + 600 + 5, 1e-6);
    EXPECT_TRUE(a["objects"].is_array());
    EXPECT_FALSE(a["objects"].empty());
}

// The back key on the bare home screen asks whether to quit (the script goes
// on, the question open); dismiss presses it only while something is open.
TEST(HeadlessScript, DismissClosesWhatOpenedAndAsksNothing) {
    TempDir dir;
    // The first dismiss closes the settings and the second finds nothing open. Dump a must
    // therefore show neither a panel nor a question, while the plain back key before dump b brings
    // the question up.
    const std::string script = dir.Write("play.txt",
                                         "wait 1\n"
                                         "tap @settings\n"
                                         "dismiss\n"
                                         "dismiss\n"
                                         "wait 0.5\n"
                                         "dump " +
                                             dir.File("a.json") +
                                             "\n"
                                             "key back\n"
                                             "wait 0.5\n"
                                             "dump " +
                                             dir.File("b.json") + "\n");
    const GameRun run = RunGame("--headless --data-dir " + dir.File("data") + " --script " + script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto a = ReadJson(dir.File("a.json"));
    const auto b = ReadJson(dir.File("b.json"));
    EXPECT_TRUE(a["panels"].empty()) << a["panels"];
    EXPECT_FALSE(a["dialogs"]["showing"].get<bool>());
    EXPECT_TRUE(b["dialogs"]["showing"].get<bool>());
}
