#pragma once
// The game's button: a UI button that plays the click whenever it is clicked.
// Every button kind of the game derives from it and adds its action in
// OnButtonClick(), after the base.
#include "shell/UiButton.h"

class MyButton : public UiButton {
  public:
    using UiButton::UiButton;

    void OnButtonClick() override;
};
