#pragma once
// The base of every scene controller: switches the store's cipher on, counts
// how often the scene was entered, writes the store to disk when the scene
// starts and whenever the application is paused or resumed, and starts the
// scene's music.
#include <functional>
#include <string>

#include "platform/Object.h"
#include "shell/Music.h"

class BaseController : public platform::Object {
  public:
    BaseController(std::string sceneName, Music::Type music);

    // Makes the game-master object when there is none yet (set by the scene).
    std::function<void(platform::Scene&)> gameMaster;
    std::string sceneName;
    Music::Type music;
    int numofEnterScene = 0;

    void OnCreated() override;
    void Start() override;
    // One call for both directions, as the application reports it.
    virtual void OnApplicationPause(bool paused);
    virtual void OnApplicationQuit() {}
};
