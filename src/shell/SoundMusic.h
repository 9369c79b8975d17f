#pragma once
// The two music loops, main and speed boost: whole bars, seamless when looped.
#include <memory>
#include <vector>

#include "platform/Backend.h"

class SoundMusic {
  public:
    // In the order of SoundBank::MUSIC_CLIPS.
    static std::vector<platform::SoundClip> Build();

    // The same music a piece at a time (a bar of one track, a few
    // milliseconds), for a page with one thread whose frames must stay short.
    class Maker {
      public:
        Maker();
        ~Maker();
        // Makes the next piece; true once all of the music is made.
        bool Step();
        // The tracks, in the order of SoundBank::MUSIC_CLIPS, once Step said true.
        std::vector<platform::SoundClip> Take() { return std::move(clips_); }

      private:
        struct Tracks;
        std::unique_ptr<Tracks> tracks_;
        std::vector<platform::SoundClip> clips_;
        bool done_ = false;
    };

    SoundMusic() = delete;
};
