#pragma once
// The running program: picks the backend, owns the clocks and the current
// scene, and drives frames either in real time (a player at the window) or
// from a script (tests, screenshots), where time moves only when told.
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Scene.h"
#include "platform/Script.h"
#include "platform/StepList.h"
#include "platform/TextureLibrary.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {
class AnalyticsLog;
}

class App {
  public:
    static constexpr float FRAME = 1.f / 60.f;

    // The whole program; returns the process exit code.
    static int Main(int argc, char** argv);

    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Sets up the backend and the first scene; false (with a message) on failure.
    bool Start(int& exitCode);
    int RunInteractive();
    // --export / --import: opens the store alone (no scene), does the one
    // thing and prints one line; 0 when done, 1 when refused or failed.
    int RunSaveTool();
    // The commands, then quits; the exit code.
    int RunScript(const std::vector<platform::ScriptCommand>& commands);
    // The commands alone: 0, or the exit code of the one that failed.
    int RunCommands(const std::vector<platform::ScriptCommand>& commands);
    int TakeScreenshot(const std::string& path);

    // One frame of `dt` seconds: events, update, drawing.
    void Step(float dt);
    // Steps whole frames until `seconds` of game time have passed; the fake
    // wall clock moves with the game clock.
    void Advance(double seconds);

    // Presses and releases on a target; false when a named target is missing.
    bool Tap(const platform::ScriptTarget& target);
    // Presses on one target, moves in eight steps and releases on the other.
    bool Drag(const platform::ScriptTarget& from, const platform::ScriptTarget& to);
    void Pause(bool paused);
    void Quit();
    // Moves only the wall clock (time spent away), as the script's "clock +S".
    void MoveWallClock(double seconds);
    bool IsPaused() const { return paused_; }
    // Where a named object is on the canvas, as the script's @name means it
    // (none while a scene is being built).
    std::optional<platform::Vec2> Where(const std::string& name) const;

    // From now on a scene change builds the next scene `budget` of work a
    // frame (at least one piece), the last frame of the one before staying
    // on screen and input waiting until it stands. Without this (scripts,
    // tests, the desktop) a scene is built within the frame that asks for it.
    void BuildScenesInSlices(std::chrono::microseconds budget) { sliceBudget_ = budget; }
    // A scene is being built: no frame of it has run yet.
    bool Loading() const { return !building_.Done(); }
    // The state dump of the current scene; while one is being built, only
    // its "scene" (with "loading": true) and "time".
    nlohmann::json DumpState();

    platform::Scene& CurrentScene() { return *scene_; }
    // 0 the intro, 1 the home scene.
    int CurrentSceneIndex() const { return sceneIndex_; }
    platform::Backend& GetBackend() { return *backend_; }
    platform::HeadlessWindow* HeadlessInput() { return headless_.window; }
    // What the headless backend recorded (null members on the SDL backend).
    platform::HeadlessParts& Headless() { return headless_; }
    const std::string& AssetsDir() const { return assetsDir_; }
    double WallNow() const { return wallClock_->Now(); }
    bool QuitRequested() const { return quit_; }
    // A panel, a dialog or a video is open (what the script's dismiss closes).
    bool SomethingOpen() const;

  private:
    bool OpenStore(int& exitCode);
    // After the store opened: the daily backup, and the offer of the newest
    // one when the store file could not be read.
    void KeepBackups(bool storeWasUnreadable);
    void RestoreWindowPlace(platform::SdlOptions& sdl) const;
    void RememberWindowPlace();
    static constexpr const char* WINDOW_X = "window_x";
    static constexpr const char* WINDOW_Y = "window_y";
    static constexpr const char* WINDOW_WIDTH = "window_width";
    static constexpr const char* WINDOW_HEIGHT = "window_height";
    // Replaces the scene by an empty one of `index` and queues the pieces
    // that build it in building_.
    void LoadScene(int index);
    // Runs the queued pieces (all, or a frame's budget); a scene whose
    // content cannot be read ends the run as a bad start would.
    void ContinueLoading(bool all);
    // A scene change asked for during the frame; a scene whose content cannot
    // be read ends the run as a bad start would.
    void ChangeScene(int index);
    void Dispatch(const platform::InputEvent& event);
    void Inject(platform::InputEvent event);
    int RunCommandsWhole(const std::vector<platform::ScriptCommand>& commands);
    std::optional<platform::Vec2> Resolve(const platform::ScriptTarget& target) const;
    int Missing(const platform::ScriptCommand& command) const;
    void AddBaseDump();

    Options options_;
    platform::HeadlessParts headless_{};
    std::unique_ptr<platform::Backend> backend_;
    platform::GameClock gameClock_;
    std::unique_ptr<platform::WallClock> wallClock_;
    platform::FakeWallClock* fakeWall_ = nullptr;
    std::unique_ptr<platform::TextureLibrary> textures_;
    std::unique_ptr<platform::KeyValueStore> store_;
    std::unique_ptr<platform::AnalyticsLog> analytics_;
    std::unique_ptr<platform::Scene> scene_;
    int sceneIndex_ = 1;
    platform::StepList building_;
    std::optional<std::chrono::microseconds> sliceBudget_;  // none: a scene is built at once
    std::string assetsDir_;
    void Draw();
    bool scripted_ = false;  // time moves only when the script says (fake clocks)
    bool paused_ = false;
    bool quit_ = false;
    bool fullscreen_ = false;
    int exitCode_ = 0;
};
