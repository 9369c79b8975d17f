#pragma once
// The eight effects of play and the UI click, each a few tenths of a second.
#include <vector>

#include "platform/Backend.h"

class SoundEffects {
  public:
    static constexpr size_t COUNT = 9;
    // In the order of SoundBank::OTHERS_CLIPS, then SoundBank::BUTTON.
    static std::vector<platform::SoundClip> Build();
    // The one at `index` of that order, so they can be made one at a time.
    static platform::SoundClip Make(size_t index);

    SoundEffects() = delete;
};
