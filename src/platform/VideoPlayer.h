#pragma once
// A video player as the game sees one: asked to prepare a clip, it reports
// when it is ready; once told where to show its frames (a full-screen image
// object) and to play, it shows the clip there on the game clock. Our clips
// are drawn by the game itself, so no codec is involved; the player is a
// scene object because it draws and moves with the frame loop.
#include "platform/Object.h"

namespace platform {

class VideoPlayer : public Object {
  public:
    using Object::Object;

    virtual void Prepare() = 0;
    virtual bool IsPrepared() const = 0;
    // The frames appear as children of `image` from now on.
    virtual void ShowIn(Object& image) = 0;
    virtual void Play() = 0;
    virtual bool IsPlaying() const = 0;
    // Seconds of the clip played so far.
    virtual double PlaybackTime() const = 0;
};

}  // namespace platform
