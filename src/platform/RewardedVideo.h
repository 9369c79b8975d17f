#pragma once
// The rewarded-video service as the game sees an ad mediation library: start
// it with the deployment's identifiers, keep one video loaded, ask whether it
// is ready, show it, and hear back through listeners. A player who watches to
// the end gets "completed" and then "dismissed"; one who closes early gets
// "dismissed" only. Every event arrives from the frame loop, on the main
// thread, so listeners may touch the scene freely.
//
// The service is a scene object because it draws (the video covers the whole
// screen) and waits on the game clock; it knows nothing of the game.
#include <functional>
#include <string>

#include "platform/Object.h"

namespace platform {

class RewardedVideo : public Object {
  public:
    // The application and rewarded-video zone identifiers, per platform.
    struct Config {
        struct Ids {
            std::string appId;
            std::string zoneId;
        };
        Ids android;
        Ids ios;
    };
    using Callback = std::function<void()>;
    struct Listeners {
        Callback ready, failed, shown, completed, dismissed;
    };

    using Object::Object;

    virtual void Initialize(const Config& config) = 0;
    // Reports once, on a later frame, whether data-protection consent rules apply.
    virtual void SetGdprCallback(std::function<void(bool applicable)> callback) = 0;
    virtual void SetListeners(Listeners listeners) = 0;
    // The library keeps one completion listener at a time; an empty one removes it.
    virtual void SetCompletedListener(Callback completed) = 0;
    // Asks for a video; does nothing while one is loading, loaded or playing.
    virtual void Load() = 0;
    virtual bool IsReady() const = 0;
    // Plays the loaded video; without one, reports "failed" and shows nothing.
    virtual void Show() = 0;
    virtual bool IsShowing() const = 0;
};

}  // namespace platform
