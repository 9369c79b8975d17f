/*
 * Builds and runs the pop-up for one socketed weapon: OnCreated makes the parts once, Show points
 * them at a weapon, and Update redraws them each frame. The weapon is held through a handle, which
 * the redraw and the actions look up again in case it has gone. Buttons and the back key ask
 * HomeServices to close the panel, and Hide may still refuse through CanClose. Two stored guide
 * flags, one set by Show and one by BuyReload, decide that refusal.
 */
#include "firing/ReloadPanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "board/Weapon.h"
#include "economy/CurrencyController.h"
#include "economy/PriceLook.h"
#include "platform/Backend.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "shell/Animator.h"
#include "shell/Haptics.h"
#include "shell/HomeServices.h"
#include "shell/MyButton.h"
#include "shell/Sound.h"
#include "shell/Toast.h"
#include "shell/UiLook.h"
#include "store/Const.h"
#include "store/Utils.h"

using Dravik::Utils;
using platform::Color;
using platform::Vec2;

namespace {

constexpr Vec2 FRAME_SIZE{900, 1100};
constexpr float TITLE_Y = 470;
constexpr Vec2 BAR_SIZE{560, 46};
constexpr float BAR_Y = -5;
// The panel's content area is light: its text is dark.
constexpr unsigned INK = 0x1c2035;
constexpr unsigned HINT_INK = 0x5a6785;

// Both limits belong to the lower colour: exactly 0.5 is amber and exactly 0.2 is red, so 60 of
// 120 already shows amber.
Color BarColour(float pct) {
    if (pct > 0.5f) return Color::Rgb(0x5ad15a);
    if (pct > 0.2f) return Color::Rgb(0xf3b33d);
    return Color::Rgb(0xe8483b);
}

HomeServices* Home() {
    return HomeServices::instance;
}

}  // namespace

ReloadPanel::ReloadPanel() : Object("reload", "Panel") {
    hitSize = {static_cast<float>(platform::CANVAS_WIDTH), static_cast<float>(platform::CANVAS_HEIGHT)};
}

// Defined here, where Animator is a complete type, because the unique_ptr member has to delete it.
ReloadPanel::~ReloadPanel() = default;

void ReloadPanel::OnCreated() {
    auto& scene = GetScene();
    const Color text = Color::Rgb(UiLook::PANEL_TEXT);
    const Color ink = Color::Rgb(INK);
    // The screen behind dims while the panel is up.
    scene.Create<platform::Shape>(this, "shade", platform::Shape::Form::Rect, hitSize, Color{0, 0, 0, 0.6f});

    frame = scene.Create<platform::Object>(this, "frame");
    UiLook::Backdrop(scene, frame, "panel", "panel", FRAME_SIZE, Color::Rgb(UiLook::PANEL_FILL), 48);
    auto* title = scene.Create<platform::Label>(frame, "title", "RELOAD", UiLook::TITLE_SIZE, text);
    title->bold = true;
    title->localPosition = {0, TITLE_Y, 0};

    auto* halo = scene.Create<platform::Shape>(frame, "halo", platform::Shape::Form::Circle, Vec2{280, 280},
                                               Color::Rgb(0x9fb3d1, 0.35f));
    halo->localPosition = {0, 225, 0};
    weaponImage = scene.Create<platform::Sprite>(frame, "weapon", "", Vec2{250, 250});
    weaponImage->localPosition = {0, 225, 0};
    levelText = scene.Create<platform::Label>(frame, "level", "", UiLook::TEXT_SIZE, ink);
    levelText->bold = true;
    levelText->localPosition = {0, 60, 0};

    auto* barFrame =
        scene.Create<platform::Shape>(frame, "durability", platform::Shape::Form::RoundedRect,
                                      Vec2{BAR_SIZE.x + 12, BAR_SIZE.y + 12}, Color::Rgb(0x1c2035), 14);
    barFrame->localPosition = {0, BAR_Y, 0};
    // The fill shrinks towards its left end, where its scaled pivot sits.
    durabilityFill = scene.Create<platform::Object>(barFrame, "level");
    // The pivot sits at x = -280 and the 560 wide fill is centred 280 to its right. At scale 1 it
    // spans -280 to 280, at 0.25 only -280 to -140.
    durabilityFill->localPosition = {-BAR_SIZE.x / 2, 0, 0};
    auto* fill = scene.Create<platform::Shape>(durabilityFill, "fill", platform::Shape::Form::Rect, BAR_SIZE,
                                               BarColour(1));
    fill->localPosition = {BAR_SIZE.x / 2, 0, 0};
    durabilityText = scene.Create<platform::Label>(barFrame, "value", "", 36, text);
    durabilityText->bold = true;

    auto* hint = scene.Create<platform::Label>(frame, "hint", "A reload restores half of the durability.", 36,
                                               Color::Rgb(HINT_INK));
    hint->localPosition = {0, -70, 0};
    payButton = scene.Create<MyButton>(
        frame, "pay", Vec2{360, 126},
        UiButton::Look::Of("button_green", "ruby", std::to_string(Const::RELOAD_COST)));
    payButton->localPosition = {-200, -230, 0};
    payButton->onClick.Add(*this, [this] { BuyReload(); });
    scene.Create<PriceLook>(payButton, CurrencyController::RUBY, static_cast<float>(Const::RELOAD_COST));

    watchSlot = scene.Create<platform::Object>(frame, "watchSlot");
    watchSlot->localPosition = {200, -230, 0};

    UiButton::Look dismantleLook = UiButton::Look::Of("button_grey", "icon_trash", "DISMANTLE");
    dismantleLook.fontSize = 40;
    dismantleButton = scene.Create<MyButton>(frame, "dismantle", Vec2{440, 154}, dismantleLook);
    dismantleButton->localPosition = {0, -400, 0};
    dismantleButton->onClick.Add(*this, [this] { DestroyWeapon(); });

    closeButton = scene.Create<MyButton>(frame, "close", Vec2{120, 120},
                                         UiButton::Look::IconOnly("icon_close", Color{1, 1, 1, 0}));
    closeButton->localPosition = {FRAME_SIZE.x / 2 - 40, FRAME_SIZE.y / 2 - 40, 0};
    closeButton->onClick.Add(*this, [] {
        if (HomeServices* home = Home()) home->HideReloadPanel();
    });

    UiLook::SetLayerOrder(*this, DRAW_ORDER);
    anim_ = std::make_unique<Animator>(*frame);
}

// ---- Opening and closing --------------------------------------------------------

void ReloadPanel::Show(Weapon* weapon) {
    if (!weapon) return;
    // The stored flag makes this happen once, so opening the panel again credits nothing more.
    // From here on CanClose is false until the first reload is recorded.
    if (!Utils::IsGuideDone() && !Utils::GetSocketPanel()) {
        // The guide's first worn-out weapon: the first reload is on the house.
        Utils::SetSocketPanel();
        CurrencyController::CreditBalance(CurrencyController::RUBY, static_cast<float>(Const::RELOAD_COST));
        onFirstShown.Raise();
    }
    socketWeapon = weapon;
    SetActive(true);
    // Fills in the new weapon before the show animation starts, rather than leaving the previous
    // one on view until the next Update.
    Refresh();
    if (anim_) anim_->SetTrigger("show");
}

// Closing is free when the guide is over, when its first reload has not been offered yet, or when
// that reload has been recorded.
bool ReloadPanel::CanClose() const {
    return Utils::IsGuideDone() || !Utils::GetSocketPanel() || Utils::GetReloadWeapon();
}

void ReloadPanel::Hide() {
    if (!CanClose()) return;
    SetActive(false);
}

// ---- The three ways on -------------------------------------------------------------

void ReloadPanel::BuyReload() {
    // A later reload is no step of the guide and leaves its hint on screen.
    if (!Utils::IsGuideDone() && !Utils::GetReloadWeapon()) {
        // This has to come before WatchReload: the close request at its end reaches Hide, which
        // would refuse while CanClose is still false.
        Utils::SetReloadWeapon();
        onFirstReload.Raise();
    }
    if (Sound::instance) Sound::instance->Play(Sound::Others::Buy, 1);
    Haptics::Selection();
    const auto cost = static_cast<float>(Const::RELOAD_COST);
    // A balance equal to the cost is enough, which the guide needs because Show credits exactly
    // one reload's price. With too few rubies nothing is debited and the panel stays open under
    // the message.
    if (CurrencyController::GetBalance(CurrencyController::RUBY) >= cost) {
        CurrencyController::DebitBalance(CurrencyController::RUBY, cost);
        WatchReload();
        return;
    }
    if (Toast::instance) Toast::instance->ShowMessage(NO_RUBIES, 2);
}

// Reloads without charging; BuyReload comes here after its debit. If the weapon has gone, the
// panel is still asked to close.
void ReloadPanel::WatchReload() {
    if (Weapon* weapon = socketWeapon.Get()) weapon->ReloadWeapon();
    if (HomeServices* home = Home()) home->HideReloadPanel();
}

void ReloadPanel::DestroyWeapon() {
    // Dismantling is held back along with closing, since it would take away the weapon the guide
    // wants reloaded.
    if (!CanClose()) return;
    Haptics::Selection();
    if (Weapon* weapon = socketWeapon.Get()) weapon->DismantleWeapon(false);
    socketWeapon.Reset();
    if (HomeServices* home = Home()) home->HideReloadPanel();
}

// ---- Every frame ----------------------------------------------------------------------

void ReloadPanel::Update(float) {
    // The back key goes first and skips the redraw for this frame. If Hide refuses, the panel
    // stays and the next frame redraws it.
    if (GetScene().BackPressedThisFrame()) {
        if (HomeServices* home = Home()) home->HideReloadPanel();
        return;
    }
    Refresh();
}

void ReloadPanel::Refresh() {
    const Weapon* weapon = socketWeapon.Get();
    if (!weapon) return;
    // A maximum of 0 gives an empty bar instead of a division by zero. The casts keep the
    // fraction: 30 of 120 gives 0.25, where integer division would give 0.
    const float pct =
        weapon->maxDurability > 0
            ? std::clamp(static_cast<float>(weapon->durability) / static_cast<float>(weapon->maxDurability),
                         0.f, 1.f)
            : 0.f;
    if (weaponImage) weaponImage->art = weapon->Art();
    if (levelText) levelText->text = fmt::format("Level {}", weapon->level);
    if (durabilityText)
        durabilityText->text = fmt::format("{} / {}", std::max(0, weapon->durability), weapon->maxDurability);
    if (durabilityFill) {
        durabilityFill->localScale.x = pct;
        // The fill is not kept as a member, so it is reached as the pivot's child; the dark frame
        // around it keeps its colour.
        for (platform::Object* child : durabilityFill->Children()) child->color = BarColour(pct);
    }
}
