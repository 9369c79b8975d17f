#pragma once
// The sound switch as an on/off button. Its own click plays before the switch
// changes: heard when turning sound off, not when turning it back on.
#include "shell/TButton.h"

class ButtonSoundToggle : public TButton {
  public:
    explicit ButtonSoundToggle(std::string name = "sound", platform::Vec2 size = {170, 170});

    void Start() override;
    void OnButtonClick() override;
};
