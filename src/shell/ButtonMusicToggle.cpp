/*
 * Shows the current music switch at start; a click runs the base button first, then hands the
 * resulting isOn to Music.
 */
#include "shell/ButtonMusicToggle.h"

#include "shell/Music.h"

ButtonMusicToggle::ButtonMusicToggle(std::string name, platform::Vec2 size)
    : TButton(std::move(name), size, "icon_music_on", "icon_music_off",
              Look::IconOnly("", platform::Color::Rgb(UiLook::TOGGLE_FILL))) {}

void ButtonMusicToggle::Start() {
    SetIsOn(Music::IsEnabled());
}

void ButtonMusicToggle::OnButtonClick() {
    TButton::OnButtonClick();
    Music::SetEnabled(isOn, true);
}
