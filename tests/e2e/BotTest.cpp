#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "RunGame.h"
#include "SaveAudit.h"
#include "store/CPrefStore.h"

// Half an hour of play by the bot on the shipped content, always the same
// seed: a change to the content, the guide or the controls that slows the
// early game, stalls it, or trips a warning shows up here.
TEST(Bot, HalfAnHourFinishesTheGuideAndBreaksWalls) {
    // Walls the bot breaks in the first half hour on seed 1 are 13 today
    // (16 before the guns lasted longer and cost more to match); the figure
    // leaves room for small tuning, not for a stall (the old content stood
    // at 9).
    constexpr int MIN_WALL_LEVEL = 12;
    TempDir dir;
    const GameRun run = RunGame("--bot --play 30m --seed 1 --out " + dir.File("out"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("warning:"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("error:"), std::string::npos) << run.output;

    const nlohmann::json summary = ReadJson(dir.File("out/summary.json"));
    ASSERT_TRUE(summary.is_object()) << run.output;
    EXPECT_EQ(summary.value("warnings", -1), 0);
    // Every control the bot named was on screen under that name.
    EXPECT_EQ(summary.value("missedTargets", -1), 0);
    const nlohmann::json guideDone = summary.value("guideDoneAt", nlohmann::json());
    ASSERT_TRUE(guideDone.is_number()) << "the guide was not finished";
    EXPECT_LE(guideDone.get<double>(), 10 * 60);
    EXPECT_GE(summary.value("wallLevel", 0), MIN_WALL_LEVEL);
    EXPECT_GE(summary.value("gameTime", 0.0), 30 * 60 - 1);
    // The report and the curve are written for a person to read.
    for (const char* file : {"out/report.md", "out/curve.svg", "out/progress.csv"}) {
        std::ifstream in(dir.File(file));
        EXPECT_TRUE(in.good()) << file;
        EXPECT_NE(in.peek(), std::ifstream::traits_type::eof()) << file;
    }
}

// The same twenty minutes played, and played farming the trash (every
// weapon merged above the buy button sold at once): the farm sells, and it
// earns less than letting the guns fire.
TEST(Bot, FarmingTheTrashEarnsLessThanPlaying) {
    TempDir dir;
    nlohmann::json summaries[2];
    const char* const policies[] = {"normal", "exploit"};
    for (int i = 0; i < 2; ++i) {
        const std::string out = dir.File(std::string("out-") + policies[i]);
        const GameRun run =
            RunGame(std::string("--bot --play 20m --seed 1 --policy ") + policies[i] + " --out " + out);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        summaries[i] = ReadJson(out + "/summary.json");
        ASSERT_TRUE(summaries[i].is_object()) << run.output;
        EXPECT_EQ(summaries[i].value("missedTargets", -1), 0) << policies[i];
    }
    const nlohmann::json& played = summaries[0];
    const nlohmann::json& farmed = summaries[1];
    EXPECT_EQ(farmed.value("policy", ""), "exploit");
    EXPECT_GT(farmed.value("farmSold", 0), 10);
    EXPECT_LT(farmed.value("earned", 0.0), played.value("earned", 0.0));
    EXPECT_LE(farmed.value("wallLevel", 0), played.value("wallLevel", 0));
}

// A game whose last wall has just fallen: the bot breaches at once, plays the
// new run from the first wall with its medals, and the report counts it.
TEST(Bot, ARunPastTheLastWallBreachesOnceAndStartsAgainStronger) {
    TempDir dir;
    ASSERT_TRUE(EditStore(dir.File("data"), [](platform::KeyValueStore&) {
        CPrefStore::SetInt("wall_level", 60);
        CPrefStore::SetBool("wheel_fortune_unlock", true);  // the guide is behind
    }));
    const GameRun run =
        RunGame("--bot --play 10m --seed 1 --data-dir " + dir.File("data") + " --out " + dir.File("out"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json summary = ReadJson(dir.File("out/summary.json"));
    ASSERT_TRUE(summary.is_object()) << run.output;
    EXPECT_EQ(summary.value("warnings", -1), 0);
    EXPECT_EQ(summary.value("missedTargets", -1), 0);
    EXPECT_EQ(summary.value("breaches", 0), 1) << run.output;
    EXPECT_GT(summary.value("medals", 0), 60) << "walls past the threshold pay more";
    ASSERT_EQ(summary["runTimes"].size(), 1u);
    EXPECT_LT(summary["runTimes"][0].get<double>(), 60) << "it breached as soon as it looked";
    EXPECT_GE(summary.value("wallLevel", 0), 5) << "the new run breaks walls again";
    EXPECT_GT(summary.value("longestStretch", 0.0), 0);
    const std::string state = ReadJson(dir.File("out/final-state.json")).dump();
    EXPECT_NE(state.find("\"runs\":1"), std::string::npos);
}

// The README's picture of the breach panel, on a game whose last wall has
// fallen (no script reaches that in reasonable time):
//   BREACHLINE_SHOT_DIR=docs/screenshots build/test/tests/test_e2e
//       --gtest_also_run_disabled_tests --gtest_filter=BreachPicture.*
TEST(BreachPicture, DISABLED_WritesThePanel) {
    const char* out = std::getenv("BREACHLINE_SHOT_DIR");
    ASSERT_NE(out, nullptr) << "set BREACHLINE_SHOT_DIR";
    TempDir dir;
    ASSERT_TRUE(EditStore(dir.File("data"), [](platform::KeyValueStore&) {
        CPrefStore::SetInt("wall_level", 60);
        CPrefStore::SetInt("breach_medals", 100);
        CPrefStore::SetInt("breach_runs", 1);
        CPrefStore::SetBool("wheel_fortune_unlock", true);
    }));
    const std::string shot = std::filesystem::absolute(std::filesystem::path(out) / "breach.png").string();
    const std::string script =
        dir.Write("shot.txt", "wait 1\ntap @breach\nwait 1\nshot " + shot + "\nquit\n");
    const GameRun run = RunGame("--data-dir " + dir.File("data") + " --script " + script + "",
                                "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(shot)) << run.output;
}
