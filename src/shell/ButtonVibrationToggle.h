#pragma once
// The vibration switch as an on/off button. The switch itself belongs to the
// haptic service; this button stores it and applies it. OnAppStart() is its
// start step, which the game controller also runs itself at start-up so the
// haptics obey the stored switch before the settings have ever been shown.
#include "shell/TButton.h"

class ButtonVibrationToggle : public TButton {
  public:
    explicit ButtonVibrationToggle(std::string name = "vibration", platform::Vec2 size = {170, 170});

    // Reads "vibration_enabled" (on when missing), shows it and hands it to the haptics.
    void OnAppStart();
    // The same for code that has no toggle at hand (the shell at scene start).
    static bool ApplyStoredSwitch();

    void Start() override;
    void OnButtonClick() override;
};
