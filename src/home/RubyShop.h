#pragma once
// The ruby panel: free rubies for watching a rewarded video. It shows how many
// the video gives (the game configuration's rewardedVideoAmount); the video
// button itself is the shell's rewarded-video button of the ruby kind.
#include "shell/HomePanel.h"

namespace platform {
class Label;
}

class RubyShop : public HomePanel {
  public:
    RubyShop();

    platform::Label* rewardValueText = nullptr;
    // Where this offer's rewarded-video button is placed.
    platform::Object* watchSlot = nullptr;

    void OnEnable() override;

  protected:
    void Build() override;
    void OnBackKey() override;

  private:
    bool filled_ = false;
};
