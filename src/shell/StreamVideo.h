#pragma once
// Plays the intro clip full screen and hands over to the home scene 3 s after
// it was enabled, without a fade, whether or not the clip has finished or
// even started. The clip is polled for readiness at once and then every
// 0.5 s; a clip that never gets ready is polled until the scene changes.
#include "platform/Object.h"

namespace platform {
class VideoPlayer;
}

class StreamVideo : public platform::Object {
  public:
    static constexpr float SCENE_DELAY = 3.f;
    static constexpr float POLL_INTERVAL = 0.5f;
    static constexpr int NEXT_SCENE = 1;

    using Object::Object;

    platform::Object* rawImage = nullptr;  // shows the frames; hidden until they come
    platform::VideoPlayer* videoPlayer = nullptr;

    void OnEnable() override;
    void Start() override;

  private:
    void Begin();
    void CheckPrepared();
    bool fieldsSet_ = false;  // the scene sets the fields after making the object
};
