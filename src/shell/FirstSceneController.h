#pragma once
// The intro scene's controller: switches the preference store's cipher on as
// the scene is made, and quits the game on the back key unless a dialog is
// showing. (The frame rate needs no setting here: the app always runs at 60
// frames per second.)
#include "platform/Object.h"
#include "shell/SceneSingleton.h"

class FirstSceneController : public platform::Object {
  public:
    static inline SceneInstance<FirstSceneController> instance;

    FirstSceneController();

    void OnCreated() override;
    void OnDestroyed() override;
    void Update(float dt) override;

    // The back key went down this frame and no dialog claims it.
    static bool BackKeyForScene(platform::Scene& scene);
};
