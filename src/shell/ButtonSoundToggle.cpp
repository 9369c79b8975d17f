/*
 * Shows the current sound switch at start; a click runs the base button first, then hands the
 * resulting isOn to Sound.
 */
#include "shell/ButtonSoundToggle.h"

#include "shell/Sound.h"

ButtonSoundToggle::ButtonSoundToggle(std::string name, platform::Vec2 size)
    : TButton(std::move(name), size, "icon_sound_on", "icon_sound_off",
              Look::IconOnly("", platform::Color::Rgb(UiLook::TOGGLE_FILL))) {}

void ButtonSoundToggle::Start() {
    SetIsOn(Sound::IsEnabled());
}

void ButtonSoundToggle::OnButtonClick() {
    TButton::OnButtonClick();
    Sound::SetEnabled(isOn);
}
