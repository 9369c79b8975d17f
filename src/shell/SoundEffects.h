#pragma once
// The eight effects of play and the UI click, each a few tenths of a second.
#include <vector>

#include "platform/Backend.h"

class SoundEffects {
  public:
    // In the order of SoundBank::OTHERS_CLIPS, then SoundBank::BUTTON.
    static std::vector<platform::SoundClip> Build();

    SoundEffects() = delete;
};
