#pragma once
// Loads a scene when clicked, or when its key goes down while no dialog is open.
#include "shell/MyButton.h"

class ButtonGotoScene : public MyButton {
  public:
    // The keys the game can read: only the back key (Escape, Android back).
    enum class KeyCode { Escape };

    using MyButton::MyButton;

    int sceneIndex = 0;
    bool useScreenFader = false;
    bool useKeyCode = false;
    KeyCode keyCode = KeyCode::Escape;

    void OnButtonClick() override;
    void Update(float dt) override;
};
