#pragma once
// Opens the pause (settings) dialog in place of whatever dialog is open.
#include "shell/MyButton.h"

class ButtonPause : public MyButton {
  public:
    using MyButton::MyButton;

    void OnButtonClick() override;
};
