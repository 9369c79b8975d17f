#pragma once
// A bare scene on the headless backend and a fake game clock, over a real
// preference store in a temporary folder (cipher on, the game's salts), with
// the shell's objects built into it. Frames are 1/60 s. Restart() closes the
// scene and the store and opens both again, as quitting and starting the game
// would.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "shell/Haptics.h"
#include "shell/RateAction.h"
#include "shell/SceneLoader.h"
#include "shell/ShellScene.h"
#include "store/CPrefStore.h"
#include "store/GameConfig.h"

class ShellFixture : public ::testing::Test {
  protected:
    static constexpr float FRAME = 1.f / 60.f;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bl-shell-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        platform::Log::SetSink([this](platform::LogLevel level, const std::string& line) {
            if (level >= platform::LogLevel::Warning) warnings.push_back(line);
        });
        CPrefStore::SetSalts(GameConfig::DEFAULT_PREFS_SALT, GameConfig::DEFAULT_PREFS_KEY_SALT);
        CPrefStore::useRijndael(true);
        // Class-wide state a previous test may have left behind.
        Haptics::enabled = true;
        SceneLoader::fader = nullptr;
        config.androidPackageID = "com.breachline.game";
        OpenStore();
        NewScene();
    }

    void TearDown() override {
        scene.reset();
        CPrefStore::Attach(nullptr);
        store.reset();
        CPrefStore::useRijndael(false);
        platform::Log::SetSink({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A fresh scene with nothing in it yet.
    void NewScene() {
        scene.reset();
        scene = std::make_unique<platform::Scene>(clock);
        scene->SetBackend(&headless.backend, nullptr);
    }
    // The shell's objects in the current scene, started.
    void BuildShell() {
        shell = ShellScene::Build(*scene, config);
        Frames(1);
    }
    // Quit and start again: the scene goes, the store is written and reopened,
    // and a new scene gets the shell's objects.
    void Restart() {
        scene.reset();
        OpenStore();
        NewScene();
        BuildShell();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Tick(FRAME);
    }
    // Whole frames until at least `seconds` more game time has passed.
    void RunFor(double seconds) {
        const double end = clock.Now() + seconds - 1e-9;
        while (clock.Now() < end) scene->Tick(FRAME);
    }
    double Now() const { return clock.Now(); }

    // A real press and release on the centre of an object, then one frame.
    void Tap(const platform::Object& target) {
        const platform::Vec2 at = platform::Camera::ToCanvas(target.GetLayer(), target.WorldPosition());
        scene->HandleInput({platform::InputEvent::Kind::PointerDown, at});
        scene->HandleInput({platform::InputEvent::Kind::PointerUp, at});
        Frames(1);
    }
    // Taps the active object at that path ("settings", "pause.no").
    void Tap(const std::string& path) {
        platform::Object* target = scene->Find(path);
        ASSERT_NE(target, nullptr) << "no active object " << path;
        Tap(*target);
    }
    void Back() {
        scene->HandleInput({platform::InputEvent::Kind::Back, {}});
        Frames(1);
    }

    platform::HeadlessParts headless = platform::MakeHeadlessBackend();
    platform::GameClock clock;
    std::unique_ptr<platform::KeyValueStore> store;
    std::unique_ptr<platform::Scene> scene;
    GameConfig config;
    ShellScene::Objects shell;
    std::vector<std::string> warnings;

  private:
    void OpenStore() {
        CPrefStore::Attach(nullptr);
        if (store) store->Save();
        store.reset();
        auto opened = platform::KeyValueStore::Open(dir_);
        ASSERT_TRUE(opened.store) << opened.error;
        store = std::move(opened.store);
        CPrefStore::Attach(store.get());
    }

    std::filesystem::path dir_;
};
