// A page builds a new scene a piece a frame while the last frame of the one
// before stays on screen. The scene that comes out must be the one a
// desktop builds at once, and nothing may act on it half built.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "App.h"
#include "RunGame.h"

namespace {

constexpr double START_TIME = 1798027200.0;  // 2026-12-23 12:00

std::unique_ptr<App> StartInTheIntro(const TempDir& dir, const std::string& name) {
    Options o;
    o.headless = true;
    o.dataDir = dir.File(name);
    o.assets = BL_SOURCE_ASSETS;
    o.startTime = START_TIME;
    o.startScene = 0;
    auto app = std::make_unique<App>(o);
    int exitCode = 0;
    EXPECT_TRUE(app->Start(exitCode)) << "exit code " << exitCode;
    return app;
}

// Frames until the intro asks for the home scene; at most `limit` of them.
void StepUntilTheIntroHandsOver(App& app, int limit = 400) {
    for (int i = 0; i < limit && app.CurrentSceneIndex() == 0; ++i) app.Step(App::FRAME);
}

nlohmann::json WithoutMemory(nlohmann::json dump) {
    dump.erase("memory");
    return dump;
}

}  // namespace

// The dump once the home scene stands and two seconds later; one game at a
// time, since a game's store and services are the process's own.
struct Dumps {
    nlohmann::json built, later;
    int loadingFrames = 0;
};

Dumps PlayTheHandOver(const TempDir& dir, bool sliced) {
    Dumps out;
    auto app = StartInTheIntro(dir, sliced ? "sliced" : "whole");
    if (!app) return out;
    if (sliced) app->BuildScenesInSlices(std::chrono::microseconds{0});  // one piece a frame
    StepUntilTheIntroHandsOver(*app);
    EXPECT_EQ(app->CurrentSceneIndex(), 1);
    const double gameTime = app->DumpState()["time"]["game"];
    while (app->Loading() && out.loadingFrames < 1000) {
        const nlohmann::json dump = app->DumpState();
        EXPECT_EQ(dump["scene"]["loading"], true);
        EXPECT_FALSE(dump.contains("objects")) << "a half-built scene shows nothing of itself";
        EXPECT_FALSE(app->Where("buy")) << "frame " << out.loadingFrames;
        EXPECT_EQ(dump["time"]["game"], gameTime) << "no game time passes while the scene is built";
        app->Step(App::FRAME);
        ++out.loadingFrames;
    }
    EXPECT_FALSE(app->Loading());
    out.built = WithoutMemory(app->DumpState());
    app->Advance(2);
    out.later = WithoutMemory(app->DumpState());
    return out;
}

TEST(SlicedScene, BuiltOverFramesItIsTheSceneBuiltAtOnceAndNothingActsOnItHalfBuilt) {
    TempDir dir;
    const Dumps whole = PlayTheHandOver(dir, false);
    const Dumps sliced = PlayTheHandOver(dir, true);
    EXPECT_EQ(whole.loadingFrames, 0) << "without slices the scene stands in the frame that asks for it";
    EXPECT_GT(sliced.loadingFrames, 10) << "built in pieces over many frames";
    ASSERT_TRUE(whole.built.contains("objects"));
    EXPECT_EQ(sliced.built, whole.built);
    EXPECT_EQ(sliced.later, whole.later) << "and on from there the two play alike";
}

TEST(SlicedScene, AScriptGivenWhileTheSceneIsBuiltActsOnTheWholeScene) {
    TempDir dir;
    auto app = StartInTheIntro(dir, "data");
    ASSERT_TRUE(app);
    app->BuildScenesInSlices(std::chrono::microseconds{0});
    StepUntilTheIntroHandsOver(*app);
    ASSERT_TRUE(app->Loading());
    const auto parsed = platform::Script::Parse("tap @buy\n");
    ASSERT_EQ(app->RunCommands(std::get<std::vector<platform::ScriptCommand>>(parsed)), 0)
        << "the buy button is there for the script";
    EXPECT_FALSE(app->Loading());
    const nlohmann::json dump = app->DumpState();
    int pieces = 0;
    for (const auto& cell : dump["cells"]) pieces += cell["piece"].is_null() ? 0 : 1;
    EXPECT_EQ(pieces, 1) << "the tap bought a weapon";
}
