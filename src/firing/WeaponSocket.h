#pragma once
// One socket of the firing line. A weapon dragged from the board into it
// starts shooting at the wall and stays until it is dismantled. The socket
// shows whether its weapon still works (regular look) or is worn out (broken
// look), keeps its share of the per-second totals, and opens the reload panel
// when the player taps it.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/Handle.h"
#include "platform/Sprite.h"

class Weapon;
class WeaponSocketLocked;
class WeaponSocketManager;

class WeaponSocket : public platform::Sprite {
  public:
    static constexpr const char* KIND = "Socket";
    static constexpr float SIZE = 1.0f;  // world units
    static constexpr int DRAW_ORDER = 3;

    explicit WeaponSocket(int index, std::string regularArt = "socket",
                          std::string brokenArt = "socket_broken");

    int socketIndex;                          // the socket's position in the manager's list
    platform::Sprite* spriteRenderer = this;  // the socket draws itself
    std::string regular;
    std::string broken;
    platform::Handle<Weapon> socketWeapon;
    float earningPerSec = 0;
    float damagePerSec = 0;
    bool unlockable = false;  // set on the bonus socket; a plain socket with it counts as locked

    virtual void PlaceWeapon(Weapon* weapon);
    virtual void PickWeapon();
    virtual bool IsLocked() const;

    bool IsEmpty() const { return !socketWeapon; }
    void OnWeaponBroke();
    // The coin burst of one hit, above the socket.
    void ShowShotAnimation();
    // Shows the worn-out look.
    bool IsBroken() const { return art == broken; }
    // The bonus socket answers itself; a plain socket nothing.
    virtual WeaponSocketLocked* AsBonusSocket() { return nullptr; }

    // The socket as the state dump shows it.
    virtual nlohmann::json Describe() const;

    bool OnPress(const platform::PointerEvent& event) override;
    void OnClick(const platform::PointerEvent& event) override;

  protected:
    // What a tap does once no panel is open.
    virtual void OnTapped();
    void SetShares(float earning, float damage);
    static WeaponSocketManager* Manager();
};
