#pragma once
// Starts the current scene again, after a yes/no question when asked to.
#include "shell/MyButton.h"

class ButtonReplay : public MyButton {
  public:
    static constexpr const char* QUESTION = "Do you want to replay the game ?";

    using MyButton::MyButton;

    bool showConfirmDialog = true;
    bool useScreenFader = false;

    void OnButtonClick() override;
};
