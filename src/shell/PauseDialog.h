#pragma once
// The pause (settings) dialog: music and sound on/off, the vibration toggle,
// and two answers: go to the menu (scene 0) or continue. The music and sound
// toggles take effect when the dialog is answered; vibration at once.
#include <functional>

#include "shell/YesNoDialog.h"

class TButton;
class ButtonVibrationToggle;

class PauseDialog : public YesNoDialog {
  public:
    explicit PauseDialog(std::string name = "pause");

    TButton* music = nullptr;
    TButton* sound = nullptr;
    ButtonVibrationToggle* vibration = nullptr;
    // Opens the game's options page; the "Options" button shows only when set.
    static inline std::function<void()> openOptions;
    UiButton* options = nullptr;

    void OnCreated() override;
    void Start() override;

    void Quit();
    void Continue();

  private:
    void SaveToggles();
};
