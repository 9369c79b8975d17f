#pragma once
// The firing line as a whole: the ordered list of sockets (the bonus socket
// included), the raw per-second totals of what the socketed weapons earn and
// deal, and the two displays of those totals. The raw sums never contain the
// socket multiplier or the boost factor; those are applied where the totals
// are shown. It also watches the speed boost, so the displays, the speed
// button and the music follow it within one frame.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/Object.h"

class TrimNumberText;
class WeaponSocket;
class WeaponSocketLocked;

class WeaponSocketManager : public platform::Object {
  public:
    WeaponSocketManager() : Object("firing-line") {}

    // Set up by the scene builder.
    std::vector<WeaponSocket*> socketList;  // sockets live as long as the scene
    WeaponSocketLocked* lockedSocket = nullptr;
    // The speed button's UpdateButtonState(showTime), told when the boost
    // starts or ends.
    std::function<void(bool showTime)> speedBtn;
    TrimNumberText* earningPerSecTxt = nullptr;
    TrimNumberText* damagePerSecTxt = nullptr;
    std::string perSecString;

    float earningPerSec = 0;
    float damagePerSec = 0;
    bool hasSpeedX2 = false;

    WeaponSocket* GetSocket(int index) const;
    void CalculatePerSecs();
    // Recompute, then give the raw sums.
    float EarningPerSec();
    float DamagePerSec();
    void UpdatePerSecTexts();

    // What the displays show: the raw sums times the socket multiplier and
    // the boost factor.
    float ShownEarningPerSec() const;
    float ShownDamagePerSec() const;
    static float SocketMultiplier();

    void OnCreated() override;
    void Start() override;
    void Update(float dt) override;

  private:
    void FindLockedSocket();
    nlohmann::json DescribeSockets() const;
    nlohmann::json DescribeTotals() const;
};
