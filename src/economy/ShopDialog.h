#pragma once
// The weapon shop: one row per weapon level with its figures, and a buy button
// for every level below the highest one reached, in coins or, for the top
// levels, in rubies. A bought weapon arrives in a crate, which opens once the
// shop is closed. The rows are built at the first opening and refreshed on
// every credit while the shop is shown, so a row becomes buyable the moment
// the player can pay for it.
//
// Forty rows do not fit on a phone screen: the list scrolls with a drag (and
// a row a notch of the mouse wheel), and rows scrolled out of its window are
// hidden and take no touch.
#include <functional>
#include <vector>

#include "shell/HomePanel.h"
#include "store/WeaponTemplate.h"

class WeaponItem;

class ShopDialog : public HomePanel {
  public:
    static constexpr float ROW_STEP = 186;
    static constexpr float LIST_TOP = 780;      // card units: the top edge of the list's window
    static constexpr float LIST_BOTTOM = -860;  // and its bottom edge

    ShopDialog();

    // Makes one row under the list; empty means the standard row.
    std::function<WeaponItem*(platform::Object& parent, int index)> weaponItemTemplate;
    platform::Object* weaponsParent = nullptr;
    std::vector<WeaponTemplate> weapons;
    std::vector<WeaponItem*> weaponItems;

    void ShowDialog();
    void BuyWeaponClick(int index);
    void UpdateAllWeaponItems();
    void UpdateWeaponItemStats(int i, int unlocked);

    // The list's scroll offset in card units (0 shows the first row at the top).
    float Scroll() const { return scroll_; }
    void SetScroll(float offset);

    bool OnPress(const platform::PointerEvent& event) override;
    void OnDrag(const platform::PointerEvent& event) override;
    bool OnWheel(const platform::PointerEvent& event, float notches) override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    void Build() override;
    void OnBackKey() override;

  private:
    void BuildRows();
    void ClipRows();
    float MaxScroll() const;
    float scroll_ = 0;
    float dragFrom_ = 0;
    float scrollFrom_ = 0;
};
