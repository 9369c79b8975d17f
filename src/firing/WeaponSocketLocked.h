#pragma once
// The bonus socket: locked until the player opens it for a while (a rewarded
// video; the first time during the guide it is free). While open it works
// like a plain socket, except that its weapon never wears, stays on its merge
// cell half transparent, and shows no durability bar. When its time is up it
// locks again and hands the weapon back to the board with a durability top-up.
// The open time is stored as the moment the socket closes, so it survives
// restarts; while open the socket shows the time it has left.
#include <string>

#include "firing/WeaponSocket.h"
#include "platform/Multicast.h"

namespace platform {
class Label;
}

class WeaponSocketLocked : public WeaponSocket {
  public:
    static constexpr const char* SLOT_ACTION = "bonus_slot";
    static constexpr const char* EXPIRED_MESSAGE = "Bonus Socket duration has ended";
    // The guide's free opening of the bonus socket.
    static inline Multicast<> onFreeUnlock;

    explicit WeaponSocketLocked(int index, std::string regularArt = "socket_bonus",
                                std::string brokenArt = "socket_broken",
                                std::string lockedArt = "socket_locked");

    std::string locked;
    bool unlocked = false;
    platform::Label* timeText = nullptr;  // "1:59" on the front of the pad while open

    void PlaceWeapon(Weapon* weapon) override;
    void PickWeapon() override;
    bool IsLocked() const override;
    WeaponSocketLocked* AsBonusSocket() override { return this; }

    // Opens the socket for the controller's bonusSocketDuration more seconds.
    void UnlockSocket();
    // Adds seconds to the open time (time spent watching a video while open).
    void AddSocketTime(float duration);
    // The stored moment the socket closes (0 when it was never opened).
    static double EndTime();

    nlohmann::json Describe() const override;

    void OnCreated() override;
    void Start() override;
    void Update(float dt) override;

  protected:
    void OnTapped() override;

  private:
    void ExtendOpenTime(float duration);
    void Expire();
    void ShowTimeLeft();
    int shownSeconds_ = -1;
};
