#pragma once
// The offers a rewarded video can pay for; a watch button names its offer.

enum class AdRewardTypes : int {
    None = 0,
    Ruby = 1,
    Speed = 2,
    Socket = 3,
    Reload = 4,
    OfflineEarning = 5,
    WheelOfFortune = 6,
    Helicopter = 7,
};
