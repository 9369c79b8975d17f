#pragma once
// The speed-boost button of the home screen: opens the speed panel and, while
// the boost runs, shows the time left, a x2 badge and the coin rain. The
// firing line watches the boost and tells this button when it starts and
// ends (UpdateButtonState); the button itself only counts down.
#include <string>

#include "shell/UiButton.h"

class SpeedButton : public UiButton {
  public:
    SpeedButton();

    platform::Sprite* speedIcon = nullptr;
    platform::Label* speedTimeTxt = nullptr;
    platform::Object* coinBoostIcon = nullptr;
    std::string speedOn = "icon_speed";
    std::string speedOff = "icon_speed";
    bool showTime = false;

    void UpdateButtonState(bool showTime);
    void UpdateTime();

    void OnCreated() override;
    void Update(float dt) override;
    void OnButtonClick() override;

  private:
    static constexpr float REFRESH_SECONDS = 0.1f;
    float sinceRefresh_ = 0;
    void ShowLook(bool on);
};
