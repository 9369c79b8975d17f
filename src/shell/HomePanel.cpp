/*
 * Builds the common frame of a home panel and gives derived panels helpers to fill it. OnCreated
 * makes the backdrop, card and title before calling Build, so the helpers can fall back on the
 * card as parent. After that, switching the panel on pops the card, and a back key goes to
 * OnBackKey.
 */
#include "shell/HomePanel.h"

#include <algorithm>

#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "shell/DialogController.h"
#include "shell/Haptics.h"
#include "shell/MyButton.h"
#include "shell/Sound.h"
#include "shell/UiLook.h"

using platform::Color;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float POP_SCALE = 0.92f;
constexpr float POP_TIME = 0.18f;
constexpr float CLOSE_SIZE = 110;

}  // namespace

HomePanel::HomePanel(std::string name, Vec2 cardSize, std::string title, int layerOrder)
    : Object(std::move(name), "Panel"),
      cardSize_(cardSize),
      title_(std::move(title)),
      layerOrder_(layerOrder) {}

void HomePanel::OnCreated() {
    auto& scene = GetScene();
    const Vec2 canvas{static_cast<float>(platform::CANVAS_WIDTH),
                      static_cast<float>(platform::CANVAS_HEIGHT)};
    // The panel itself takes touches over the whole canvas, not just over the card.
    hitSize = canvas;
    scene.Create<platform::Shape>(this, "dim", platform::Shape::Form::Rect, canvas,
                                  Color::Rgb(0x0b1020, 0.78f));
    if (FullScreen()) {
        card = scene.Create<platform::Shape>(this, "card", platform::Shape::Form::Rect, cardSize_,
                                             Color::Rgb(UiLook::PANEL_FILL));
    } else {
        card =
            UiLook::Backdrop(scene, this, "card", "panel", cardSize_, Color::Rgb(UiLook::PANEL_FILL), 40.f);
    }
    // Positions count from the card's centre: on a card 1000 high the title sits at 500 - 90 =
    // 410.
    titleLabel =
        AddLabel(card, "title", "<b>" + title_ + "</b>", TITLE_SIZE, {0, cardSize_.y / 2 - 90, 0}, GOLD);
    Build();
    // Comes after Build so that the panel's own content gets the layer too.
    Relayer();
}

bool HomePanel::FullScreen() const {
    return cardSize_.x >= platform::CANVAS_WIDTH && cardSize_.y >= platform::CANVAS_HEIGHT;
}

void HomePanel::OnEnable() {
    // The card is null until OnCreated has made it, so an earlier switch-on has nothing to
    // animate.
    if (!card || FullScreen()) return;  // a page does not pop
    auto& tweens = GetScene().GetTweens();
    // A panel switched off and on again within the pop would otherwise have two tweens driving the
    // same scale.
    tweens.Kill(*card);
    card->localScale = {POP_SCALE, POP_SCALE, 1};
    tweens.Scale(*card, {1, 1, 1}, POP_TIME).SetEase(platform::Ease::OutBack);
}

void HomePanel::Update(float) {
    if (!GetScene().BackPressedThisFrame()) return;
    // The press is spent here: the home screen must not take it as "leave" too.
    if (DialogController::instance) DialogController::instance->TakeBackKey();
    OnBackKey();
}

MyButton* HomePanel::AddButton(platform::Object* parent, std::string name, Vec2 size, UiButton::Look look,
                               Vec3 position, std::function<void()> action) {
    // A null parent means the card, so this must not run before the card exists.
    auto* button =
        GetScene().Create<MyButton>(parent ? parent : card, std::move(name), size, std::move(look));
    button->localPosition = position;
    // An empty action adds no handler, which leaves the caller free to attach its own to the
    // returned button.
    if (action) button->onClick.Add(*this, [action = std::move(action)] { action(); });
    return button;
}

UiButton* HomePanel::AddCloseButton(std::function<void()> action) {
    auto* button = GetScene().Create<UiButton>(card, "close", Vec2{CLOSE_SIZE, CLOSE_SIZE},
                                               UiButton::Look::IconOnly("icon_close", Color::Rgb(0xc0392b)));
    // On the card's corner, but never past the canvas edge (the shop's card fills the screen).
    const float x =
        std::min(cardSize_.x / 2 - CLOSE_SIZE * 0.35f, platform::CANVAS_WIDTH / 2.f - CLOSE_SIZE * 0.5f - 24);
    // The button's centre stays at least 55 + 24 = 79 inside the canvas edge. A card 800 high on a
    // much taller canvas gives 400 - 38.5 = 361.5; on a card as high as the canvas the 79 limit
    // wins.
    const float y = std::min(cardSize_.y / 2 - CLOSE_SIZE * 0.35f,
                             platform::CANVAS_HEIGHT / 2.f - CLOSE_SIZE * 0.5f - 24);
    button->localPosition = {x, y, 0};
    // The action is not tested for being empty as in AddButton, so callers must pass a callable
    // one.
    button->onClick.Add(*this, [action = std::move(action)] { action(); });
    return button;
}

platform::Label* HomePanel::AddLabel(platform::Object* parent, std::string name, std::string text, float size,
                                     Vec3 position, unsigned rgb) {
    auto* label = GetScene().Create<platform::Label>(parent ? parent : card, std::move(name), std::move(text),
                                                     size, Color::Rgb(rgb));
    label->localPosition = position;
    return label;
}

void HomePanel::CloseSelf() {
    Haptics::Selection();
    if (Sound::instance) Sound::instance->PlayButton();
    // The panel is only switched off, not destroyed: its content remains, and the next switch-on
    // runs OnEnable again.
    SetActive(false);
}

void HomePanel::Relayer() {
    UiLook::SetLayerOrder(*this, layerOrder_);
}
