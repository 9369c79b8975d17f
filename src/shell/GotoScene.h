#pragma once
// Loads a scene when asked, or when its key goes down while no dialog is
// showing (the button with the same job is ButtonGotoScene).
#include "platform/Object.h"

class GotoScene : public platform::Object {
  public:
    // The keys the game can read: only the back key (Escape, Android back).
    enum class KeyCode { Escape };

    using Object::Object;

    int sceneIndex = 0;
    bool useScreenFader = false;
    bool useKeyCode = false;
    KeyCode keyCode = KeyCode::Escape;

    void LoadScene();
    void Update(float dt) override;
};
