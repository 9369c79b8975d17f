#pragma once
// What a watched video pays, offer by offer: the game's side of the shell's
// watch buttons. Every completed video first gives the seconds it took back
// to the boost and the bonus socket, whatever it was watched for, so that
// watching never eats into their time.
#include <string>

#include "shell/AdRewardHandler.h"

class VideoRewards : public AdRewardHandler {
  public:
    static constexpr const char* ACTION = "watch_ads";

    int WatchesLeft(AdRewardTypes type) const override;
    void StampRequest() override;
    int SecondsSinceRequest() const override;
    void GiveBackTime(int seconds) override;
    void GiveReward(AdRewardTypes type) override;

    // "You got 5 free rubies", "You got 1 free ruby".
    static std::string RubyMessage(int amount);
};
