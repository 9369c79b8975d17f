/*
 * Ties a scene's life cycle to the preference store: creation sets the store up before the entry
 * counter is raised, and start, pause and resume save it. A derived controller that overrides
 * OnCreated, Start or OnApplicationPause has to call the base method, or its scene loses these
 * steps.
 */
#include "home/BaseController.h"

#include "home/GameMaster.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "store/CPrefStore.h"
#include "store/CUtils.h"

BaseController::BaseController(std::string sceneName, Music::Type music)
    : Object("controller"), sceneName(std::move(sceneName)), music(music) {}

void BaseController::OnCreated() {
    if (!GameMaster::instance && gameMaster) gameMaster(GetScene());
    CPrefStore::useRijndael(true);
    // Each tap, frame and application event is one action on disk.
    GetScene().SetWorkBracket(&CPrefStore::BeginAction, &CPrefStore::EndAction);
    numofEnterScene = CUtils::IncreaseNumofEnterScene(sceneName);
    GetScene().ListenApp(*this, [this](platform::AppEvent e) {
        switch (e) {
            case platform::AppEvent::Pause:
                OnApplicationPause(true);
                break;
            case platform::AppEvent::Resume:
                OnApplicationPause(false);
                break;
            case platform::AppEvent::Quit:
                OnApplicationQuit();
                break;
            default:
                break;
        }
    });
}

void BaseController::Start() {
    CPrefStore::Save();
    Music* player = Music::instance;
    // A track that is already playing is left alone, so entering a scene with the same music does
    // not restart it.
    if (music != Music::Type::None && player && !(player->currentType == music && player->IsPlaying())) {
        player->Play(music);
    }
}

void BaseController::OnApplicationPause(bool /*paused*/) {
    platform::Log::Info("On Application Pause");
    CPrefStore::Save();
}
