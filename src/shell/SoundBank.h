#pragma once
// Every sound the game makes, synthesised in code at start-up: we ship no audio
// files, so the effects, the click and both music loops are rendered here from
// oscillators, filtered noise and envelopes. Rendering is deterministic (the
// same samples on every run) and has no shared state, so the music may be built
// on a worker thread while the effects are already in use.
#include <array>
#include <string>
#include <vector>

#include "platform/Backend.h"

class SoundBank {
  public:
    // Effect names, in the order of the sound component's effect list.
    static constexpr const char* GOAL = "goal";
    static constexpr const char* MERGE = "merge";
    static constexpr const char* RETURN = "return";
    static constexpr const char* START = "start";
    static constexpr const char* UNSWAP = "unswap";
    static constexpr const char* BUY = "buy";
    static constexpr const char* MERGE_NEW = "merge_new";
    static constexpr const char* LEVEL_UP = "level_up";
    static constexpr std::array<const char*, 8> OTHERS_CLIPS = {GOAL,   MERGE, RETURN,    START,
                                                                UNSWAP, BUY,   MERGE_NEW, LEVEL_UP};
    // The UI click, the only button sound.
    static constexpr const char* BUTTON = "button";
    static constexpr std::array<const char*, 1> BUTTON_CLIPS = {BUTTON};
    // Tracks in the order of the music types that have one (main, then speed boost).
    static constexpr const char* MUSIC_MAIN = "music_main";
    static constexpr const char* MUSIC_SPEEDX2 = "music_speedx2";
    static constexpr std::array<const char*, 2> MUSIC_CLIPS = {MUSIC_MAIN, MUSIC_SPEEDX2};

    // The eight effects and the click: short, faded in and out, peaking a few dB
    // below full scale. Cheap enough to build before the first frame.
    static std::vector<platform::SoundClip> BuildEffects();
    // The two music loops: whole bars, seamless when looped, quieter than the effects.
    static std::vector<platform::SoundClip> BuildMusic();
    // BuildEffects() followed by BuildMusic().
    static std::vector<platform::SoundClip> BuildAll();

    // Writes a clip as a 16-bit mono WAV file so a person can listen to it.
    // False (and a warning) when the file cannot be written.
    static bool WriteWav(const platform::SoundClip& clip, const std::string& path);

    SoundBank() = delete;
};
