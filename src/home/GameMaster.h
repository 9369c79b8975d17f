#pragma once
// The object that carries what every scene shares. The first one made becomes
// the instance; a later one that finds a live instance removes itself.
#include "platform/Handle.h"
#include "platform/Object.h"

class GameMaster : public platform::Object {
public:
    GameMaster() : Object("game-master") {}
    static platform::Handle<GameMaster> instance;
    void OnCreated() override;
};
