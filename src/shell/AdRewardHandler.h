#pragma once
// The game's side of a rewarded video. The shell runs the watch buttons and
// the ad library but knows none of the offers, so the game hands it one of
// these: how many videos an offer has left today, the stamp of the request,
// the time given back to running timers, and the reward itself.
#include "shell/AdRewardTypes.h"

class AdRewardHandler {
  public:
    virtual ~AdRewardHandler() = default;

    // Videos left today for the offers that count them (speed boost, wheel);
    // any other offer answers 1.
    virtual int WatchesLeft(AdRewardTypes type) const = 0;
    // Marks the moment a video was asked for ...
    virtual void StampRequest() = 0;
    // ... and the whole seconds since then, truncated toward zero.
    virtual int SecondsSinceRequest() const = 0;
    // Adds the seconds a video took to whatever timed bonus runs.
    virtual void GiveBackTime(int seconds) = 0;
    // Hands out the offer of a video watched to the end, with its message.
    virtual void GiveReward(AdRewardTypes type) = 0;
};
