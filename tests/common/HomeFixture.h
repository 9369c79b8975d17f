#pragma once
// The real home scene on the headless backend, over a fresh store in a temp
// folder, driven with pointer events and time exactly as a script drives the
// game. Restart() quits (which saves) and starts the game again on the same
// folder, as a player closing and reopening it would.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "App.h"
#include "platform/Log.h"

class HomeFixture : public ::testing::Test {
  protected:
    // A fixed local time (2026-12-23 12:00) so daily rules are repeatable.
    static constexpr double START_TIME = 1798027200.0;

    void SetUp() override {
        std::random_device rd;
        dataDir_ = std::filesystem::temp_directory_path() / ("breachline-scene-" + std::to_string(rd()));
        Start(START_TIME);
    }
    void TearDown() override {
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    void Start(double wallTime) {
        Options o;
        o.headless = true;
        o.dataDir = dataDir_.string();
        o.assets = BL_SOURCE_ASSETS;
        o.startTime = wallTime;
        app_ = std::make_unique<App>(o);
        int exitCode = 0;
        ASSERT_TRUE(app_->Start(exitCode)) << "exit code " << exitCode;
    }
    // Quits (saving as the game does) and starts again, `awaySeconds` later.
    void Restart(double awaySeconds = 0) {
        const double wall = app_->WallNow() + awaySeconds;
        app_->Quit();
        app_.reset();
        Start(wall);
    }

    // Quits, lets `whileClosed` change the data folder (no game holds it
    // then), and starts again.
    template <typename Edit>
    void RestartAfter(Edit whileClosed) {
        const double wall = app_->WallNow();
        app_->Quit();
        app_.reset();
        whileClosed(dataDir_);
        Start(wall);
    }

    void Wait(double seconds) { app_->Advance(seconds); }
    void Tap(const std::string& name) { ASSERT_TRUE(app_->Tap({name, {}})) << "no object named @" << name; }
    void Drag(const std::string& from, const std::string& to) {
        ASSERT_TRUE(app_->Drag({from, {}}, {to, {}})) << "no object named @" << from << " or @" << to;
    }
    void Back() { Send({platform::InputEvent::Kind::Back, {}}); }
    // One event from the window, and the frame it arrives in.
    void Send(platform::InputEvent event) {
        app_->HeadlessInput()->Push(std::move(event));
        app_->Step(App::FRAME);
    }
    nlohmann::json Dump() { return app_->CurrentScene().Dump().Build(); }
    platform::Scene& GetScene() { return app_->CurrentScene(); }
    platform::HeadlessParts& Headless() { return app_->Headless(); }
    App& GetApp() { return *app_; }

  private:
    std::filesystem::path dataDir_;
    std::unique_ptr<App> app_;
};
