#pragma once
// The object that carries what every scene shares. The first one made becomes
// the instance; a later one that finds a live instance removes itself.
#include "platform/Object.h"
#include "shell/SceneSingleton.h"

class GameMaster : public platform::Object {
  public:
    GameMaster() : Object("game-master") {}
    static inline SceneInstance<GameMaster> instance;
    void OnCreated() override;
};
