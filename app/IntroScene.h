#pragma once
// Assembles scene 0, the intro: the first-scene controller, a black backdrop,
// the full-screen image the clip plays in, the clip itself, and the
// component that plays it and hands over to the home scene after 3 s.
#include <string>

#include "platform/Scene.h"

class StreamVideo;

class IntroScene {
  public:
    static StreamVideo* Build(platform::Scene& scene, const std::string& assetsDir);
};
