#pragma once
// A real preference store in a temporary folder with the game's salts and the
// cipher on, a hand-driven wall clock, and the warnings logged meanwhile.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "store/CPrefStore.h"
#include "store/CUtils.h"
#include "store/GameConfig.h"

class StoreFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bl-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        platform::Log::SetSink([this](platform::LogLevel level, const std::string& line) {
            if (level >= platform::LogLevel::Warning) warnings.push_back(line);
        });
        CPrefStore::SetSalts(GameConfig::DEFAULT_PREFS_SALT, GameConfig::DEFAULT_PREFS_KEY_SALT);
        CPrefStore::useRijndael(true);
        CUtils::SetWallClock(&clock);
        Reopen();
    }

    void TearDown() override {
        CPrefStore::Attach(nullptr);
        store.reset();
        CUtils::SetWallClock(nullptr);
        CPrefStore::useRijndael(false);
        platform::Log::SetSink({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Saves, closes and opens the store again, as a restart of the game would.
    void Reopen() {
        CPrefStore::Attach(nullptr);
        if (store) store->Save();
        store.reset();
        auto opened = platform::KeyValueStore::Open(dir);
        ASSERT_TRUE(opened.store) << opened.error;
        store = std::move(opened.store);
        CPrefStore::Attach(store.get());
    }

    size_t WarningsMentioning(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : warnings) n += line.find(text) != std::string::npos;
        return n;
    }

    std::filesystem::path dir;
    std::unique_ptr<platform::KeyValueStore> store;
    platform::FakeWallClock clock{1.7e9};
    std::vector<std::string> warnings;
};
