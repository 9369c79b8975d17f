/*
 * Keeps three things in step: the button's look, the live haptics flag and the stored value.
 * Reading goes through ApplyStoredSwitch, which changes the flag even when no button exists.
 */
#include "shell/ButtonVibrationToggle.h"

#include "shell/Haptics.h"
#include "store/CPrefStore.h"

ButtonVibrationToggle::ButtonVibrationToggle(std::string name, platform::Vec2 size)
    : TButton(std::move(name), size, "icon_vibration_on", "icon_vibration_off",
              Look::IconOnly("", platform::Color::Rgb(UiLook::TOGGLE_FILL))) {}

bool ButtonVibrationToggle::ApplyStoredSwitch() {
    Haptics::enabled = CPrefStore::GetBool(Haptics::KEY, true);
    return Haptics::enabled;
}

void ButtonVibrationToggle::OnAppStart() {
    SetIsOn(ApplyStoredSwitch());
}

void ButtonVibrationToggle::Start() {
    OnAppStart();
}

void ButtonVibrationToggle::OnButtonClick() {
    TButton::OnButtonClick();
    // The flag takes effect now; the stored copy is what the next ApplyStoredSwitch reads.
    Haptics::enabled = isOn;
    CPrefStore::SetBool(Haptics::KEY, isOn);
}
