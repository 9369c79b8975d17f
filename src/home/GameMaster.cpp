/*
 * Registers on creation; a duplicate destroys itself without touching instance.
 */
#include "home/GameMaster.h"

#include "platform/Scene.h"

void GameMaster::OnCreated() {
    if (instance && instance != this) {
        GetScene().Destroy(this);
        return;
    }
    instance = this;
}
