#pragma once
// A weapon's shooter copy: while a weapon is socketed, this second object
// stands in its socket, pointing up at the wall, and fires at the weapon's own
// pace. It carries the weapon's durability bar and the muzzle flash. The
// firing loop is made once and reused for the copy's whole life, so stopping
// it (the weapon wore out) and starting it again (a reload) resumes where it
// stood: the first shot after a reload comes at once.
#include <memory>
#include <string>

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace platform {
class Label;
class Sequence;
class Sprite;
}  // namespace platform
class Weapon;

class ShootWeapon : public platform::Object {
  public:
    static constexpr const char* SHOOT_TAG = "WeaponShoot";
    // How fast a copy flies back to its weapon when the bonus socket closes.
    static constexpr float RETURN_SPEED = 20.f;

    // The standard copy for a weapon picture.
    explicit ShootWeapon(std::string art);
    ~ShootWeapon() override;

    platform::Object* durabilityBar = nullptr;  // horizontal scale 0..1; its parent is the bar's frame
    platform::Sprite* fireEffect = nullptr;     // the muzzle flash
    platform::Object* body = nullptr;           // the weapon picture, which the punch shakes
    platform::Vec3 punchValue{0.18f, 0.22f, 0};
    float punchDuration = 0.18f;
    platform::Handle<Weapon> weapon;

    void StartShooting();
    void StopShooting();
    void SetDurabilityBar(float pct);
    void ShowDurabilityBar(bool shown);
    void PlayFireEffect();
    void Return();
    void CompleteReturn();

    bool IsFiring() const;
    float DurabilityBarValue() const;

    void OnCreated() override;

  private:
    std::string art_;
    std::unique_ptr<platform::Sequence> fireRate_;
    platform::Object* barFill_ = nullptr;
    platform::Label* levelNumber_ = nullptr;  // the weapon's level on its picture
};
