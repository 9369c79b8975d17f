/*
 * Builds the frame of a booster panel and routes both ways of closing it, the corner button and
 * the back key, into the derived class's RequestClose. A derived OnCreated calls this one first,
 * adds its own children, then calls FinishLayout, which must come last to cover them all.
 */
#include "boosters/BoosterPanel.h"

#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "shell/UiButton.h"
#include "shell/UiLook.h"

using platform::Color;
using platform::Vec2;

BoosterPanel::BoosterPanel(std::string name, std::string title)
    : Object(std::move(name), "Panel"), title_(std::move(title)) {
    // The dim rectangle takes its size from here too, so the touch area and the darkened area stay
    // equal.
    hitSize = {static_cast<float>(platform::CANVAS_WIDTH), static_cast<float>(platform::CANVAS_HEIGHT)};
}

void BoosterPanel::OnCreated() {
    auto& scene = GetScene();
    scene.Create<platform::Shape>(this, "dim", platform::Shape::Form::Rect, hitSize,
                                  Color::Rgb(0x0b1020, 0.72f));
    UiLook::Backdrop(scene, this, "card", "panel", CARD_SIZE, Color::Rgb(UiLook::PANEL_FILL), 40.f);
    titleText =
        scene.Create<platform::Label>(this, "title", title_, UiLook::TITLE_SIZE, Color::Rgb(0xffffff));
    titleText->bold = true;
    // The card's header band holds the title.
    titleText->localPosition = {0, CARD_SIZE.y / 2 - 74, 0};

    closeButton = scene.Create<UiButton>(this, "close", Vec2{104, 104},
                                         UiButton::Look::IconOnly("icon_close", Color::Rgb(0x000000, 0.25f)));
    // 372 right of and 476 above the card's centre, level with the title.
    closeButton->localPosition = {CARD_SIZE.x / 2 - 78, CARD_SIZE.y / 2 - 74, 0};
    closeButton->onClick.Add(*this, [this] { RequestClose(); });
}

void BoosterPanel::FinishLayout() {
    UiLook::SetLayerOrder(*this, DRAW_ORDER);
}

void BoosterPanel::Update(float) {
    if (GetScene().BackPressedThisFrame()) RequestClose();
}
