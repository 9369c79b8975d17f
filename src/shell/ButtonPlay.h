#pragma once
// Loads a scene (the home scene unless told otherwise).
#include "shell/MyButton.h"

class ButtonPlay : public MyButton {
  public:
    using MyButton::MyButton;

    int gotoIndex = 1;
    bool useScreenFader = false;

    void OnButtonClick() override;
};
