/*
 * Sells weapons from a scrolling list of rows. Build makes the fixed parts of the card, and the
 * first ShowDialog adds the rows under the list object that Build created, so Build has to come
 * first; later openings only refresh them. The unlocked weapon level and the balances decide what
 * each row offers, and both a credit and a purchase run the refresh again. Scrolling moves the
 * list object as a whole, after which ClipRows settles which rows are drawn and which buttons take
 * a touch.
 */
#include "economy/ShopDialog.h"

#include <algorithm>

#include "economy/CurrencyController.h"
#include "economy/WeaponItem.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "shell/Haptics.h"
#include "shell/HomeServices.h"
#include "shell/MyButton.h"
#include "shell/Sound.h"
#include "shell/UiLook.h"
#include "store/Const.h"
#include "store/Utils.h"

using Dravik::Utils;
using platform::Color;
using platform::Vec2;

namespace {

constexpr Vec2 CARD{1080, 1920};
constexpr int MASK_ORDER_STEP = 40;  // masks and header above any row

}  // namespace

ShopDialog::ShopDialog() : HomePanel("shop", CARD, "WEAPON SHOP") {}

void ShopDialog::Build() {
    auto& scene = GetScene();
    weaponsParent = scene.Create<platform::Object>(card, "list");
    // Rows overflowing the window slide under these two bands, drawn above them.
    const float topBand = CARD.y / 2 - LIST_TOP;
    // LIST_BOTTOM is negative, hence the plus: the bands are 960 - 780 = 180 and 960 - 860 = 100
    // units high, and with the window's 1640 they fill the card's 1920.
    const float bottomBand = CARD.y / 2 + LIST_BOTTOM;
    auto* top = scene.Create<platform::Shape>(card, "mask-top", platform::Shape::Form::Rect,
                                              Vec2{CARD.x, topBand}, Color::Rgb(UiLook::PANEL_FILL));
    top->localPosition = {0, LIST_TOP + topBand / 2, 0};
    auto* bottom = scene.Create<platform::Shape>(card, "mask-bottom", platform::Shape::Form::Rect,
                                                 Vec2{CARD.x, bottomBand}, Color::Rgb(UiLook::PANEL_FILL));
    bottom->localPosition = {0, LIST_BOTTOM - bottomBand / 2, 0};
    AddLabel(card, "hint", "Bought weapons come in crates that open when you leave", 34,
             {0, LIST_BOTTOM - 45, 0}, MutedColor());
    AddCloseButton([] {
        if (HomeServices::instance) HomeServices::instance->CloseShop();
    });
}

void ShopDialog::OnBackKey() {
    if (HomeServices::instance) HomeServices::instance->CloseShop();
}

void ShopDialog::ShowDialog() {
    // With no weapons to list the vector stays empty, and the next opening tries to build again.
    if (weaponItems.empty()) BuildRows();
    UpdateAllWeaponItems();
}

void ShopDialog::BuildRows() {
    const HomeServices* home = HomeServices::instance;
    // Without the home services, the rows are built from whatever `weapons` already holds.
    if (home) weapons = home->weaponTemplates;
    Const::RUBY_WEAPON_INDEX = Utils::GetUnlockedWeaponLevel() - 3;
    auto& scene = GetScene();
    for (int i = 0; i < static_cast<int>(weapons.size()); ++i) {
        WeaponItem* row = weaponItemTemplate ? weaponItemTemplate(*weaponsParent, i)
                                             : scene.Create<WeaponItem>(weaponsParent, i);
        if (!row) continue;
        // Row 0 has its middle half a step below the window's top, at 780 - 93 = 687, and row 1 at
        // 501. These positions stay fixed, since scrolling moves only the parent.
        row->localPosition = {0, LIST_TOP - ROW_STEP * (static_cast<float>(i) + 0.5f), 0};
        row->buyBtn->onClick.Add(*this, [this, i] { BuyWeaponClick(i); });
        weaponItems.push_back(row);
        // The row has to be in weaponItems by now, or the bounds check in UpdateWeaponItemStats
        // would drop the call.
        UpdateWeaponItemStats(i, i == 0 ? 1 : Utils::GetUnlockedWeaponLevel() - 1);
    }
    // Rows go between the list and the bands that hide their overflow.
    UiLook::SetLayerOrder(*weaponsParent, card->drawOrder + 1);
    const int masks = card->drawOrder + MASK_ORDER_STEP;
    for (const char* name : {"mask-top", "mask-bottom"}) {
        if (platform::Object* mask = card->FindChild(name)) mask->drawOrder = masks;
    }
    // With the bands 40 steps above the card, its other children go to 41. The hint lies inside
    // the bottom band and would be covered without this.
    for (platform::Object* child : card->Children()) {
        if (child != weaponsParent && child->Name().rfind("mask-", 0) != 0) {
            UiLook::SetLayerOrder(*child, masks + 1);
        }
    }
    // Until the rows exist MaxScroll is 0, so the offset is clamped again here, and the new rows
    // get their first clipping.
    SetScroll(scroll_);
}

void ShopDialog::UpdateAllWeaponItems() {
    // The first weapon is on sale whatever the stored level: at level 1 the count below is 0,
    // which would lock row 0 as well.
    UpdateWeaponItemStats(0, 1);
    const int unlocked = Utils::GetUnlockedWeaponLevel() - 1;
    for (int i = 1; i < static_cast<int>(weaponItems.size()); ++i) UpdateWeaponItemStats(i, unlocked);
}

void ShopDialog::UpdateWeaponItemStats(int i, int unlocked) {
    if (i < 0 || i >= static_cast<int>(weaponItems.size()) || i >= static_cast<int>(weapons.size())) return;
    WeaponItem& row = *weaponItems[static_cast<size_t>(i)];
    // `unlocked` counts the rows on offer: a stored level of 10 gives 9, so indices 0 to 8 are
    // sold and index 9, the highest weapon reached, is not.
    const bool offered = i < unlocked;
    row.UpdateWeaponItem(offered, i);
    if (!offered) {
        row.SetLockedWeaponStats();
        return;
    }
    const WeaponTemplate& t = weapons[static_cast<size_t>(i)];
    // Damage and earnings are per shot and `speed` is the time a shot takes: 30 damage at 0.5
    // shows as 60 a second.
    row.SetWeaponStats(t.damage / t.speed, t.maxDurability, t.earnings / t.speed);
}

void ShopDialog::BuyWeaponClick(int index) {
    if (Sound::instance) Sound::instance->Play(Sound::Others::Buy, 1);
    Haptics::Medium();
    if (HomeServices::instance) HomeServices::instance->CheckAndSpawnNewWeapon(index, true);
    // The purchase may have lowered the balance, so every row is checked again and those now too
    // dear lose their touch area.
    UpdateAllWeaponItems();
}

void ShopDialog::OnEnable() {
    HomePanel::OnEnable();
    CurrencyController::onBalanceIncreased.Add(*this, [this](float) { UpdateAllWeaponItems(); });
}

void ShopDialog::OnDisable() {
    CurrencyController::onBalanceIncreased.Remove(*this);
}

float ShopDialog::MaxScroll() const {
    const float content = ROW_STEP * static_cast<float>(weaponItems.size());
    // 40 rows make 7440 units, less the window's 1640, which leaves 5800 to scroll. Eight rows
    // (1488) fit, and the result is held at 0.
    return std::max(0.f, content - (LIST_TOP - LIST_BOTTOM));
}

void ShopDialog::SetScroll(float offset) {
    scroll_ = std::clamp(offset, 0.f, MaxScroll());
    if (weaponsParent) weaponsParent->localPosition = {0, scroll_, 0};
    ClipRows();
}

void ShopDialog::ClipRows() {
    const float half = WeaponItem::SIZE.y / 2;
    for (WeaponItem* row : weaponItems) {
        // The row's place in the window is its fixed position plus the offset: row 0 at 687 stands
        // at 787 after scrolling by 100, past the top edge at 780, so its button goes dead.
        const float y = row->localPosition.y + scroll_;
        // Out of the window entirely: hidden. Partly under a band: drawn, but
        // its button takes no touch unless its middle is in the window.
        row->SetActive(y - half < LIST_TOP && y + half > LIST_BOTTOM);
        row->SetClipped(y > LIST_TOP || y < LIST_BOTTOM);
    }
}

bool ShopDialog::OnPress(const platform::PointerEvent& event) {
    dragFrom_ = event.canvas.y;
    // The drag is measured from the offset at the press, not from the previous event, so going
    // past an end and back returns to the same place.
    scrollFrom_ = scroll_;
    return true;
}

void ShopDialog::OnDrag(const platform::PointerEvent& event) {
    // Dragging up (canvas y falling) brings later rows in.
    SetScroll(scrollFrom_ + (dragFrom_ - event.canvas.y));
}

bool ShopDialog::OnWheel(const platform::PointerEvent&, float notches) {
    // Turned towards the player, the wheel brings later rows in.
    SetScroll(scroll_ - notches * ROW_STEP);
    return true;
}
