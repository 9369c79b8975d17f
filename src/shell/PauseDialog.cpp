/*
 * Lays out three toggles with captions and an options button, then in Start() binds the two
 * answers and loads the stored music and sound switches. Flipping music or sound changes nothing
 * stored until Quit() or Continue() calls SaveToggles().
 */
#include "shell/PauseDialog.h"

#include "platform/Label.h"
#include "platform/Scene.h"
#include "shell/ButtonVibrationToggle.h"
#include "shell/Music.h"
#include "shell/Sound.h"
#include "shell/TButton.h"
#include "shell/UiButton.h"

PauseDialog::PauseDialog(std::string name)
    : YesNoDialog(std::move(name), PanelSize(LARGE_WIDTH), Texts{"Settings", "", "Quit", "Continue"}) {}

void PauseDialog::OnCreated() {
    YesNoDialog::OnCreated();
    auto& scene = GetScene();
    const platform::Vec2 toggleSize{170, 170};
    const float y = BodyY() + 110;
    const UiButton::Look look = UiButton::Look::IconOnly("", platform::Color::Rgb(UiLook::TOGGLE_FILL));
    music = scene.Create<TButton>(this, "music", toggleSize, "icon_music_on", "icon_music_off", look);
    sound = scene.Create<TButton>(this, "sound", toggleSize, "icon_sound_on", "icon_sound_off", look);
    vibration = scene.Create<ButtonVibrationToggle>(this, "vibration", toggleSize);
    const char* captions[] = {"Music", "Sound", "Vibration"};
    TButton* toggles[] = {music, sound, vibration};
    for (int i = 0; i < 3; ++i) {
        // Centres the row on the middle toggle: i = 0, 1, 2 gives x = -240, 0, 240.
        const float x = static_cast<float>(i - 1) * 240;
        toggles[i]->localPosition = {x, y, 0};
        AddText(std::string("caption:") + captions[i], captions[i], y - toggleSize.y / 2 - 40,
                UiLook::TEXT_SIZE * 0.8f, false)
            ->localPosition.x = x;
    }
    UiButton::Look optionsLook = UiButton::Look::Of("", "", "Options");
    optionsLook.fill = platform::Color::Rgb(UiLook::TOGGLE_FILL);
    options = scene.Create<UiButton>(this, "options", platform::Vec2{420, 100}, optionsLook);
    options->localPosition = {0, y - toggleSize.y / 2 - 150, 0};
    options->onClick.Add(*this, [this] {
        if (!isShowing) return;
        // Answers "no" before the options page opens, so this dialog has been dealt with first.
        OnNoClick();
        // Tested again because openOptions is static and can change after Start().
        if (openOptions) openOptions();
    });
}

void PauseDialog::Start() {
    YesNoDialog::Start();
    // The constructor's texts put "Quit" on yes and "Continue" on no, so these callbacks must keep
    // that order.
    onYesClick = [this] { Quit(); };
    onNoClick = [this] { Continue(); };
    // Decided once here: setting openOptions later does not by itself bring the button up.
    options->SetActive(static_cast<bool>(openOptions));
    music->SetIsOn(Music::IsEnabled());
    sound->SetIsOn(Sound::IsEnabled());
}

// Vibration is not stored here, as its toggle takes effect on its own.
void PauseDialog::SaveToggles() {
    Music::SetEnabled(music->isOn, true);
    Sound::SetEnabled(sound->isOn);
}

void PauseDialog::Quit() {
    // The game has no menu to go back to, and the intro only plays its clip
    // and comes back: the way out a player looks for here is leaving the
    // game, which saves it as closing the window does.
    SaveToggles();
    GetScene().RequestQuit();
}

void PauseDialog::Continue() {
    SaveToggles();
}
