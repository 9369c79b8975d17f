#pragma once
// Holds the game configuration read from assets/content/game.json for the
// scene; everything else reads it through ConfigController::Config().
#include "platform/Object.h"
#include "shell/SceneSingleton.h"
#include "store/GameConfig.h"

class ConfigController : public platform::Object {
  public:
    explicit ConfigController(GameConfig config) : Object("config"), config(std::move(config)) {}
    static inline SceneInstance<ConfigController> instance;
    GameConfig config;

    static const GameConfig& Config();
    void OnCreated() override { instance = this; }
    void OnDestroyed() override {
        if (instance == this) instance = nullptr;
    }
};
