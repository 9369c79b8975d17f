#pragma once
// The music switch as an on/off button: off stops the track at once, on
// starts the current track again.
#include "shell/TButton.h"

class ButtonMusicToggle : public TButton {
  public:
    explicit ButtonMusicToggle(std::string name = "music", platform::Vec2 size = {170, 170});

    void Start() override;
    void OnButtonClick() override;
};
