#pragma once
// The whole game, headless, over a data folder a fuzz target filled: what
// every reader of a stored value meets when a player starts a damaged save.
#include <filesystem>
#include <memory>

#include "App.h"
#include "FuzzCheck.h"
#include "store/CPrefStore.h"

// Starts the game on `data`; null when it refused to start (which it may:
// the point is that it neither crashes nor hangs).
inline std::unique_ptr<App> StartGame(const std::filesystem::path& data) {
    Options options;
    options.headless = true;
    options.dataDir = data.string();
    options.assets = BL_SOURCE_ASSETS;
    options.startTime = 1798027200.0;
    options.seed = 1;
    auto app = std::make_unique<App>(options);
    int exitCode = 0;
    if (!app->Start(exitCode)) return nullptr;
    return app;
}

// Quits as a player closing the window would (which saves) and lets go of
// the store.
inline void QuitGame(std::unique_ptr<App>& app) {
    if (!app) return;
    app->Quit();
    app.reset();
    CPrefStore::Attach(nullptr);
}
