#pragma once
// The reload panel: opened by tapping a socket, it offers three ways on for
// the weapon in it: pay rubies for a reload, watch a video for a free one, or
// dismantle the weapon to free the socket. A reload tops the durability up by
// half of the maximum and restarts a worn-out weapon at once. While the guide
// teaches the first reload the panel cannot be closed until it is done.
#include <memory>

#include "platform/Handle.h"
#include "platform/Multicast.h"
#include "platform/Object.h"

namespace platform {
class Label;
class Sprite;
}  // namespace platform
class Animator;
class MyButton;
class Weapon;

class ReloadPanel : public platform::Object {
  public:
    static constexpr int DRAW_ORDER = 600;  // above the home screen's own UI
    static constexpr const char* NO_RUBIES = "Not enough rubies!";
    // Steps of the new-player guide: the free first reload offered, the first reload bought.
    static inline Multicast<> onFirstShown;
    static inline Multicast<> onFirstReload;

    ReloadPanel();
    ~ReloadPanel() override;

    platform::Handle<Weapon> socketWeapon;

    // Looks, made when the panel is created.
    platform::Object* frame = nullptr;
    platform::Sprite* weaponImage = nullptr;
    platform::Label* levelText = nullptr;
    platform::Label* durabilityText = nullptr;
    platform::Object* durabilityFill = nullptr;  // horizontal scale 0..1
    MyButton* payButton = nullptr;
    MyButton* dismantleButton = nullptr;
    MyButton* closeButton = nullptr;
    // Where the watch-a-video button goes.
    platform::Object* watchSlot = nullptr;

    // Opening and closing (the game controller's ShowReloadPanel and
    // HideReloadPanel land here).
    void Show(Weapon* weapon);
    void Hide();
    // False during the guide's step between the first opening and the first reload.
    bool CanClose() const;

    void BuyReload();
    void WatchReload();
    void DestroyWeapon();

    void OnCreated() override;
    void Update(float dt) override;
    // The panel takes presses, so nothing under it sees them.
    bool OnPress(const platform::PointerEvent&) override { return true; }

  private:
    void Refresh();
    std::unique_ptr<Animator> anim_;
};
