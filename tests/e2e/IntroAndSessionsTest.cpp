// Whole-program runs: which scene a run starts in, the intro handing over,
// a scene whose content is broken, and the session records on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "RunGame.h"

namespace {

// Building the arguments also writes the script to run.txt, so a second call on the same dir uses
// the same file name. The extra flags go last.
std::string Headless(const TempDir& dir, const std::string& script, const std::string& extra = "") {
    return "--headless --data-dir " + dir.File("data") + " --script " + dir.Write("run.txt", script) + " " +
           extra;
}

TEST(StartScene, ScriptedRunsStartAtHomeUnlessAskedForTheIntro) {
    struct Case {
        const char* flags;
        // Scene index at the first dump, and again once 3.05 s have been waited.
        int first, after3s;
    };
    const Case cases[] = {
        {"", 1, 1},
        {"--skip-intro", 1, 1},
        {"--intro", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // A fresh folder for each case, so no save or dump carries over from the one before.
        TempDir dir;
        // The dumps bracket the three-second mark: b.json comes after 2.95 s of waiting, c.json
        // after 2.95 + 0.1 = 3.05 s. With --intro the index must go from 0 to 1 between them.
        const std::string script = "dump " + dir.File("a.json") + "\nwait 2.95\ndump " + dir.File("b.json") +
                                   "\nwait 0.1\ndump " + dir.File("c.json") + "\n";
        const GameRun run = RunGame(Headless(dir, script, c.flags));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(ReadJson(dir.File("a.json"))["scene"]["index"], c.first);
        EXPECT_EQ(ReadJson(dir.File("b.json"))["scene"]["index"], c.first) << "not before 3 s";
        EXPECT_EQ(ReadJson(dir.File("c.json"))["scene"]["index"], c.after3s);
        EXPECT_EQ(ReadJson(dir.File("c.json"))["fader"]["darkness"], 0)
            << "the intro hands over without a fade";
    }
}

TEST(StartScene, IntroAndSkipIntroTogetherAreRefused) {
    TempDir dir;
    // No script is passed: the refusal alone has to end the run. Its exit code is 2, where broken
    // content gives 1.
    const GameRun run = RunGame("--headless --intro --skip-intro --data-dir " + dir.File("data"));
    EXPECT_EQ(run.exitCode, 2);
    // Exactly one newline in the output means the refusal is a single line.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

// The home content is first read when the intro hands over; a broken file
// then ends the run as it would at start: one line naming it, exit code 1.
TEST(StartScene, BrokenHomeContentAfterTheIntroEndsTheRunWithItsName) {
    TempDir dir;
    const auto assets = dir.path / "assets";
    std::filesystem::create_directories(assets);
    std::filesystem::copy(BL_SOURCE_ASSETS "/content", assets / "content",
                          std::filesystem::copy_options::recursive);
    // Well-formed JSON with a number under levels, so the failure comes from the content and not
    // from the syntax. The temporary stream closes at the end of the statement, which puts the
    // text on disk before the game starts.
    std::ofstream(assets / "content" / "weapons.json") << "{\"levels\": 7}";
    const GameRun run = RunGame(Headless(dir, "wait 5\n", "--intro --assets " + assets.string()));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("weapons.json"), std::string::npos) << run.output;
}

TEST(StartScene, ARemoteTextAddressThatIsNotHttpsStopsTheStart) {
    TempDir dir;
    const auto content = dir.path / "assets" / "content";
    // Only the parent is created here; the recursive copy makes the content folder itself.
    std::filesystem::create_directories(content.parent_path());
    std::filesystem::copy(BL_SOURCE_ASSETS "/content", content, std::filesystem::copy_options::recursive);
    auto game = ReadJson((content / "game.json").string());
    // Changed in the copy, so the source assets stay as they are.
    game["remoteTextUrl"] = "http://127.0.0.1:9/info.json";
    std::ofstream(content / "game.json") << game.dump();
    const GameRun run = RunGame(Headless(dir, "wait 1\n", "--assets " + (dir.path / "assets").string()));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("remoteTextUrl"), std::string::npos) << run.output;
}

TEST(AnalyticsFile, APlayedMinuteAndAHalfIsOneSessionOfThatLength) {
    TempDir dir;
    // The clock jumps 600 s while the game is paused, between 90 s and 5 s of play. Counted into
    // the first session, the jump would make it 690 s.
    const GameRun run = RunGame(Headless(dir, "wait 90\npause\nclock +600\nresume\nwait 5\n"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(dir.File("data") + "/analytics.jsonl");
    std::vector<double> durations;
    int starts = 0;
    // One JSON record per line; a line that does not parse throws and fails the test. The empty
    // default lets records without an event name pass uncounted.
    for (std::string line; std::getline(in, line);) {
        const auto record = nlohmann::json::parse(line);
        if (record.value("event", "") == "Session Start") ++starts;
        if (record.value("event", "") == "Session Duration") durations.push_back(record["value"]);
    }
    // Away for ten minutes between the two: that time belongs to neither.
    EXPECT_EQ(starts, 2);
    // Fatal, because the checks below index both entries.
    ASSERT_EQ(durations.size(), 2u) << "the second ends when the run quits";
    EXPECT_NEAR(durations[0], 90, 0.05);
    EXPECT_NEAR(durations[1], 5, 0.05);
}

}  // namespace
