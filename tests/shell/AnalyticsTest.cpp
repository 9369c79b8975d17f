// Play sessions as the analytics services see them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "AppFixture.h"
#include "platform/AnalyticsLog.h"
#include "platform/Clock.h"
#include "platform/Scene.h"
#include "shell/AnalyticsManager.h"

namespace {

using nlohmann::json;

// The app events of one name, in order.
std::vector<json> Events(const std::vector<json>& records, const std::string& name) {
    // Records without an "event" key, such as progressions, read as an empty name and are passed
    // over.
    std::vector<json> out;
    for (const json& r : records)
        if (r.value("event", "") == name) out.push_back(r);
    return out;
}
// The progression values in the order they were written. The key is tested first because reading a
// missing key of a const json object is undefined.
std::vector<std::string> Progressions(const std::vector<json>& records) {
    std::vector<std::string> out;
    for (const json& r : records)
        if (r.contains("progression")) out.push_back(r["progression"]);
    return out;
}

using AnalyticsSessions = AppFixture;

TEST_F(AnalyticsSessions, FocusAtStartThenTheBackground90sLaterWritesAWholeSession) {
    Start(1);
    app->Advance(90);
    // Pausing alone has to close the session: the records are read right after it, with no further
    // time passing and no quit.
    app->Pause(true);  // the window is hidden: the focus goes with it
    const auto records = AnalyticsRecords();

    const auto starts = Events(records, "Session Start");
    const auto ends = Events(records, "Session End");
    const auto durations = Events(records, "Session Duration");
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    ASSERT_EQ(durations.size(), 1u);
    EXPECT_EQ(starts[0]["value"], 1);
    EXPECT_EQ(ends[0]["value"], 1);
    EXPECT_NEAR(durations[0]["value"].get<double>(), 90, 0.05);
    EXPECT_EQ(starts[0]["service"], "app_events");
    // Stamped with the wall clock: the start at launch, the end 90 s later.
    EXPECT_NEAR(starts[0]["time"].get<double>(), START_TIME, 0.05);
    EXPECT_NEAR(ends[0]["time"].get<double>(), START_TIME + 90, 0.05);

    // The full list is compared, so a repeated start or a complete ahead of its start fails too.
    EXPECT_EQ(Progressions(records), (std::vector<std::string>{"start", "complete"}));
    for (const json& r : records) {
        if (!r.contains("progression")) continue;
        EXPECT_EQ(r["service"], "game_analytics");
        // The size is asserted before the entries are read, since indexing past the end of a const
        // json array is undefined.
        ASSERT_EQ(r["levels"].size(), 2u);
        EXPECT_FALSE(r["levels"][0].get<std::string>().empty()) << "the version string";
        EXPECT_EQ(r["levels"][1], "game");
    }
    // The service was told the app was activated, once it had started.
    ASSERT_FALSE(records.empty());
    // The activation has to be the very first record, ahead of the session start.
    EXPECT_EQ(records.front().value("activated", false), true);

    // Back in front and closed 10 s later: a second whole session.
    app->Pause(false);
    app->Advance(10);
    // Quitting ends the session without a pause before it. The file still holds the first session,
    // so the new duration is the second entry, and it counts 10 s from the return, not 100 s from
    // the launch.
    app->Quit();
    const auto after = Events(AnalyticsRecords(), "Session Duration");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NEAR(after[1]["value"].get<double>(), 10, 0.05);
    EXPECT_EQ(Events(AnalyticsRecords(), "Session Start").size(), 2u);
}

TEST_F(AnalyticsSessions, ASessionRunsOnAcrossTheIntroHandingOver) {
    // Scene 0 is the intro. The session has to span both scenes: one restarted at the handover
    // would last 7 s instead of the 10 s expected below.
    Start(0);
    app->Advance(10);  // the home scene took over at 3 s
    ASSERT_EQ(app->CurrentSceneIndex(), 1);
    app->Pause(true);
    const auto records = AnalyticsRecords();
    ASSERT_EQ(Events(records, "Session Start").size(), 1u);
    const auto durations = Events(records, "Session Duration");
    ASSERT_EQ(durations.size(), 1u);
    EXPECT_NEAR(durations[0]["value"].get<double>(), 10, 0.05);
}

// The manager on its own, over the real file sink, for the orders of focus
// changes a platform can send.
TEST(AnalyticsManagerRules, DurationsCountFromTheLastStartOrEnd) {
    struct Step {
        double wait;
        bool focus;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<double> durations;
    };
    const Case cases[] = {
        {"gain, loss 90 s later", {{0, true}, {90, false}}, {90}},
        {"a second loss counts from the first", {{0, true}, {30, false}, {20, false}}, {30, 20}},
        {"a second gain starts the session again", {{0, true}, {5, true}, {7, false}}, {7}},
    };
    // A random folder name keeps test runs going on at the same time out of each other's files.
    std::random_device rd;
    const auto dir =
        std::filesystem::temp_directory_path() / ("breachline-analytics-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One file per case, so the durations read back belong to this case alone.
        const auto file = dir / ("case" + std::to_string(n++) + ".jsonl");
        platform::FakeWallClock wall(1000);
        platform::AnalyticsLog log(file, wall);
        platform::GameClock clock;
        // The clock is moved before the manager exists. A duration counted from the clock's zero
        // would come out as 590 in the first case instead of 90.
        clock.Advance(500);  // not the first scene of the run
        platform::Scene scene(clock);
        // The same log stands in for both services, so app events and progressions end up in one
        // file.
        auto* manager = scene.Create<AnalyticsManager>(nullptr, log, log, "1.2.3");
        scene.Flush();
        for (const Step& s : c.steps) {
            // Time passes in ticks of half a second, so 90 s takes 180 of them. Waits should be
            // multiples of 0.5, as a remainder would still tick a full half second; the small
            // bound keeps rounding from adding a tick.
            for (double left = s.wait; left > 1e-9; left -= 0.5) scene.Tick(0.5f);
            // The wall clock does not follow the scene's ticks and is moved by hand, before the
            // focus change that may be stamped with it.
            wall.Advance(s.wait);
            manager->OnApplicationFocus(s.focus);
        }
        std::vector<double> got;
        // The log is still open here, so its records must already have reached the file.
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            const json r = json::parse(line);
            if (r.value("event", "") == "Session Duration") got.push_back(r["value"]);
            if (r.contains("levels")) {
                EXPECT_EQ(r["levels"], json::array({"1.2.3", "game"}));
            }
        }
        // Stops before the loop below could index past the expected durations.
        ASSERT_EQ(got.size(), c.durations.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.durations[i], 1e-3);
    }
    // With an error code the removal does not throw, so a folder that cannot be deleted does not
    // fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(AnalyticsLogFile, AnUnwritableFileCostsTheRecordsNotTheGame) {
    platform::FakeWallClock wall(0);
    // Folders cannot be created under /proc, even by root, so opening the file fails whoever runs
    // the test.
    platform::AnalyticsLog log("/proc/no-such-folder/analytics.jsonl", wall);
    bool called = false;
    log.Init([&] { called = true; });
    // The callback runs inside Init even though the file could not be opened, so a caller waiting
    // for it still goes on; IsInitialized is what tells the failure apart.
    EXPECT_TRUE(called);
    EXPECT_FALSE(log.IsInitialized());
    log.LogAppEvent("Session Start", 1.f);  // dropped, quietly after the first warning
    log.NewProgressionEvent(platform::ProgressionStatus::Start, "v", "game");
}

}  // namespace
