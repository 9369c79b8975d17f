/*
 * Adds two texts and two answer buttons to Dialog. Each button's listener leads to a virtual
 * method, so a derived dialog can change what an answer does without touching the buttons.
 */
#include "shell/YesNoDialog.h"

#include "platform/Scene.h"
#include "shell/Sound.h"
#include "shell/UiButton.h"

YesNoDialog::YesNoDialog(std::string name, platform::Vec2 size, Texts texts)
    : Dialog(std::move(name), size), texts_(std::move(texts)) {}

void YesNoDialog::OnCreated() {
    Dialog::OnCreated();
    auto& scene = GetScene();
    title = AddText("title", texts_.title, HeaderY(), UiLook::TITLE_SIZE, true);
    message = AddText("message", texts_.message, BodyY() + size.y * 0.08f, UiLook::TEXT_SIZE * 0.9f, false);

    const float x = size.x / 4 - 5;
    noButton =
        scene.Create<UiButton>(this, "no", ANSWER_SIZE, UiButton::Look::Of("button_grey", "", texts_.no));
    noButton->localPosition = {-x, AnswerY(), 0};
    noButton->onClick.Add(*this, [this] {
        // The check sits in the listener, so a direct call to OnNoClick() is not held back by it.
        if (isShowing) OnNoClick();
    });
    yesButton =
        scene.Create<UiButton>(this, "yes", ANSWER_SIZE, UiButton::Look::Of("button_green", "", texts_.yes));
    yesButton->localPosition = {x, AnswerY(), 0};
    yesButton->onClick.Add(*this, [this] {
        if (isShowing) OnYesClick();
    });
}

void YesNoDialog::OnYesClick() {
    // The callback runs ahead of Close(), so after a tap it still finds the dialog showing.
    if (onYesClick) onYesClick();
    if (Sound::instance) Sound::instance->PlayButton();
    Close();
}

void YesNoDialog::OnNoClick() {
    if (onNoClick) onNoClick();
    if (Sound::instance) Sound::instance->PlayButton();
    Close();
}
