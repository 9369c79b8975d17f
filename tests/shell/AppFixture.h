#pragma once
// The real game on the headless backend over a fresh data folder, started in
// the scene a test asks for (0 the intro, 1 the home scene), driven frame by
// frame as a script drives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "App.h"
#include "platform/AnalyticsLog.h"

class AppFixture : public ::testing::Test {
  protected:
    static constexpr double START_TIME = 1798027200.0;  // 2026-12-23 12:00, local

    void SetUp() override {
        std::random_device rd;
        dataDir = std::filesystem::temp_directory_path() / ("breachline-shell-app-" + std::to_string(rd()));
    }
    void TearDown() override {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    void Start(int scene) {
        Options o;
        o.headless = true;
        o.dataDir = dataDir.string();
        o.assets = BL_SOURCE_ASSETS;
        o.startTime = START_TIME;
        o.startScene = scene;
        app = std::make_unique<App>(o);
        int exitCode = 0;
        ASSERT_TRUE(app->Start(exitCode)) << "exit code " << exitCode;
    }
    void Frame() { app->Step(App::FRAME); }
    double Now() { return app->CurrentScene().Time(); }
    nlohmann::json Dump() { return app->CurrentScene().Dump().Build(); }

    // Every record the analytics services wrote so far.
    std::vector<nlohmann::json> AnalyticsRecords() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dataDir / platform::AnalyticsLog::FILE_NAME);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<App> app;
};
