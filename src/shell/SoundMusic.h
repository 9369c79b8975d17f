#pragma once
// The two music loops, main and speed boost: whole bars, seamless when looped.
#include <vector>

#include "platform/Backend.h"

class SoundMusic {
  public:
    // In the order of SoundBank::MUSIC_CLIPS.
    static std::vector<platform::SoundClip> Build();

    SoundMusic() = delete;
};
