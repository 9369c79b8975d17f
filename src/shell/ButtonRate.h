#pragma once
// Opens the game's store page (the rate action).
#include "shell/MyButton.h"

class ButtonRate : public MyButton {
  public:
    using MyButton::MyButton;

    void OnButtonClick() override;
};
