/*
 * Shows the offer to open the bonus socket for a time. OnCreated builds the frame, texts and close
 * button once; Show fills in the current duration and activates the panel. The close button and
 * the back key both call CloseUnlockSocketPanel on HomeServices, so the panel never switches
 * itself off.
 */
#include "firing/UnlockSocketPanel.h"

#include <fmt/format.h>

#include "platform/Backend.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "shell/Animator.h"
#include "shell/HomeServices.h"
#include "shell/UiButton.h"
#include "shell/UiLook.h"

using platform::Color;
using platform::Vec2;

namespace {

constexpr Vec2 FRAME_SIZE{900, 1100};

// "2 minutes", "90 seconds": the open time as a player reads it.
std::string DurationWords(int seconds) {
    // Whole minutes are worded as minutes and the rest as seconds: 60 gives "1 minute", 61 gives
    // "61 seconds". The first test is there for 0, which also divides by 60 without remainder and
    // so reads "0 seconds".
    if (seconds >= 60 && seconds % 60 == 0) {
        const int minutes = seconds / 60;
        return fmt::format("{} minute{}", minutes, minutes == 1 ? "" : "s");
    }
    return fmt::format("{} second{}", seconds, seconds == 1 ? "" : "s");
}

}  // namespace

UnlockSocketPanel::UnlockSocketPanel() : Object("unlock", "Panel") {
    // Covers the whole canvas, so presses beside the frame also land here and OnPress takes them.
    hitSize = {static_cast<float>(platform::CANVAS_WIDTH), static_cast<float>(platform::CANVAS_HEIGHT)};
}

// The unique_ptr member deletes an Animator, which is a complete type only in this source file and
// not in the header.
UnlockSocketPanel::~UnlockSocketPanel() = default;

void UnlockSocketPanel::OnCreated() {
    auto& scene = GetScene();
    const Color text = Color::Rgb(UiLook::PANEL_TEXT);
    scene.Create<platform::Shape>(this, "shade", platform::Shape::Form::Rect, hitSize, Color{0, 0, 0, 0.6f});

    frame = scene.Create<platform::Object>(this, "frame");
    UiLook::Backdrop(scene, frame, "panel", "panel", FRAME_SIZE, Color::Rgb(UiLook::PANEL_FILL), 48);
    auto* title = scene.Create<platform::Label>(frame, "title", "BONUS SOCKET", UiLook::TITLE_SIZE, text);
    title->bold = true;
    title->localPosition = {0, 470, 0};

    auto* halo = scene.Create<platform::Shape>(frame, "halo", platform::Shape::Form::Circle, Vec2{330, 330},
                                               Color::Rgb(0xf3b33d, 0.25f));
    halo->localPosition = {0, 190, 0};
    auto* socket = scene.Create<platform::Sprite>(frame, "socket", "socket_bonus", Vec2{300, 300});
    socket->localPosition = {0, 190, 0};

    durationText = scene.Create<platform::Label>(frame, "duration", "", 42, Color::Rgb(0x1c2035));
    durationText->bold = true;
    durationText->localPosition = {0, -20, 0};
    auto* line =
        scene.Create<platform::Label>(frame, "info", "Its weapon never wears out.", 40, Color::Rgb(0x5a6785));
    line->localPosition = {0, -90, 0};

    watchSlot = scene.Create<platform::Object>(frame, "watchSlot");
    watchSlot->localPosition = {0, -290, 0};

    closeButton = scene.Create<UiButton>(frame, "close", Vec2{120, 120},
                                         UiButton::Look::IconOnly("icon_close", Color{1, 1, 1, 0}));
    closeButton->localPosition = {FRAME_SIZE.x / 2 - 40, FRAME_SIZE.y / 2 - 40, 0};
    closeButton->onClick.Add(*this, [] {
        if (HomeServices* home = HomeServices::instance) home->CloseUnlockSocketPanel();
    });

    UiLook::SetLayerOrder(*this, DRAW_ORDER);
    // The animator gets the frame alone; the shade is its sibling and stays outside the animation.
    anim_ = std::make_unique<Animator>(*frame);
}

void UnlockSocketPanel::Show() {
    const HomeServices* home = HomeServices::instance;
    // Read at each showing, so a changed duration reaches the text. Without HomeServices it falls
    // back to 0.
    const int seconds = home ? home->bonusSocketDuration : 0;
    if (durationText)
        durationText->text = fmt::format("Open it for {} with a video.", DurationWords(seconds));
    SetActive(true);
    if (anim_) anim_->SetTrigger("show");
}

void UnlockSocketPanel::Update(float) {
    if (!GetScene().BackPressedThisFrame()) return;
    if (HomeServices* home = HomeServices::instance) home->CloseUnlockSocketPanel();
}
