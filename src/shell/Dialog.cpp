/*
 * Runs a dialog from Show to its destruction and places text on its panel. Show starts the clip
 * and marks the dialog as showing; Close clears that mark, waits for the hiding clip on a timer
 * and ends in DoClose, which destroys the object. The events raised on the way let the controller
 * keep its stack. Positions are worked out in units of the panel art and scaled to the real
 * height.
 */
#include "shell/Dialog.h"

#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "shell/DialogController.h"
#include "shell/Timer.h"
#include "shell/UiLook.h"

namespace {
// The panel art: a 1100 units high frame whose title band spans the top 150.
constexpr float ART_HEIGHT = 1100;
constexpr float ART_BAND = 150;
constexpr float ART_BODY_TOP = 170, ART_BODY_BOTTOM = 1044;
constexpr unsigned BODY_TEXT = 0x2a3550;
constexpr unsigned FALLBACK_FILL = 0xe8edf5;
constexpr unsigned FALLBACK_TITLE = 0x2168d6;
}  // namespace

Dialog::Dialog(std::string name, platform::Vec2 size) : Object(std::move(name), "Dialog"), size(size) {
    hitSize = size;
}

Dialog::~Dialog() = default;

void Dialog::OnCreated() {
    if (!anim) anim = std::make_unique<Animator>(*this);
    panel =
        UiLook::Backdrop(GetScene(), this, "panel", "panel", size, platform::Color::Rgb(FALLBACK_FILL), 48);
    panelIsArt_ = dynamic_cast<platform::Sprite*>(panel) != nullptr;
}

float Dialog::HeaderY() const {
    // The title's centre lies 75 + 4 = 79 art units below the top: a panel 1100 high gives 550 -
    // 79 = 471.
    return size.y / 2 - size.y * (ART_BAND / 2 + 4) / ART_HEIGHT;
}

float Dialog::BodyY() const {
    // Middle of the body area: (170 + 1044) / 2 = 607, so a height of 1100 gives 550 - 607 = -57.
    return size.y / 2 - size.y * (ART_BODY_TOP + ART_BODY_BOTTOM) / 2 / ART_HEIGHT;
}

float Dialog::AnswerY() const {
    // The foot of the art scales with the panel, the gap of 50 and the button height do not: at
    // 1100 this is -550 + 56 + 50 + 52.5 = -391.5.
    return -size.y / 2 + size.y * (ART_HEIGHT - ART_BODY_BOTTOM) / ART_HEIGHT + 50 + ANSWER_SIZE.y / 2;
}

platform::Label* Dialog::AddText(std::string name, std::string text, float y, float fontSize, bool header) {
    const unsigned colour = header ? (panelIsArt_ ? UiLook::PANEL_TEXT : FALLBACK_TITLE) : BODY_TEXT;
    auto* label = GetScene().Create<platform::Label>(this, std::move(name), std::move(text), fontSize,
                                                     platform::Color::Rgb(colour));
    label->bold = header;
    label->localPosition = {0, y, 0};
    return label;
}

void Dialog::Start() {
    onDialogCompleteClosed.Add(*this, [this] { OnDialogCompleteClosed(); });
}

void Dialog::OnDialogCompleteClosed() {
    onDialogCompleteClosed.Remove(*this);
}

bool Dialog::IsIdle() const {
    return anim && anim->IsIdle();
}

void Dialog::Show() {
    SetActive(true);
    if (!IsIdle()) return;  // no animation, or one still playing: visible, but not showing
    isShowing = true;
    anim->SetTrigger("show");
    onDialogOpened.Raise(*this);
}

void Dialog::Close() {
    if (!isShowing) return;
    // Cleared first, so a second Close during the hiding clip returns at the check above.
    isShowing = false;
    // If the show clip is still playing, the dialog skips the hiding clip and goes at once.
    if (IsIdle() && hidingAnimation > 0) {
        anim->SetTrigger("hide");
        Timer::Schedule(*this, hidingAnimation, [this] { DoClose(); });
    } else {
        DoClose();
    }
    onDialogClosed.Raise(*this);
}

void Dialog::DoClose() {
    GetScene().Destroy(this);
    onDialogCompleteClosed.Raise();
}

// Raises no event, so the controller keeps the dialog in its stack and can show it again.
void Dialog::Hide() {
    SetActive(false);
    isShowing = false;
}

void Dialog::Update(float) {
    if (!enableEscape || !isShowing || !GetScene().BackPressedThisFrame()) return;
    if (DialogController* controller = DialogController::instance) {
        // A dialog in the stack but not on top leaves the press to the one that is.
        if (controller->IsInStack(*this) && controller->current.Get() != this) return;
        if (!controller->TakeBackKey()) return;
    }
    Close();
}
