/*
 * Builds a title, a message and one green button, whose click runs the owner's callback and closes
 * the dialog.
 */
#include "shell/OkDialog.h"

#include "platform/Scene.h"
#include "shell/Sound.h"
#include "shell/UiButton.h"

OkDialog::OkDialog(std::string name, platform::Vec2 size) : Dialog(std::move(name), size) {}

void OkDialog::OnCreated() {
    Dialog::OnCreated();
    title = AddText("title", "", HeaderY(), UiLook::TITLE_SIZE, true);
    message = AddText("message", "", BodyY() + size.y * 0.08f, UiLook::TEXT_SIZE * 0.9f, false);
    okButton =
        GetScene().Create<UiButton>(this, "ok", ANSWER_SIZE, UiButton::Look::Of("button_green", "", "OK"));
    okButton->localPosition = {0, AnswerY(), 0};
    // Clicks count only while the dialog is showing.
    okButton->onClick.Add(*this, [this] {
        if (isShowing) OnOkClick();
    });
}

void OkDialog::OnOkClick() {
    if (Sound::instance) Sound::instance->PlayButton();
    // Runs while the dialog is still open; Close() comes after it.
    if (onOkClick) onOkClick();
    if (Sound::instance) Sound::instance->PlayButton();
    Close();
}
