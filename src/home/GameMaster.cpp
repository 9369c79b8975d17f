#include "home/GameMaster.h"

#include "platform/Scene.h"

platform::Handle<GameMaster> GameMaster::instance;

void GameMaster::OnCreated() {
    if (instance && instance.Get() != this) {
        GetScene().Destroy(this);
        return;
    }
    instance = platform::Handle<GameMaster>(this);
}
