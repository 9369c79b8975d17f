#pragma once
// A bare scene on a fake clock, stepped by hand in frames of 1/60 s.
#include "platform/Clock.h"
#include "platform/Scene.h"

struct SceneFixture {
    platform::GameClock clock;
    platform::Scene scene{clock};
    static constexpr float FRAME = 1.f / 60.f;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(FRAME);
    }
    // Steps whole frames until at least `seconds` more game time has passed.
    void RunFor(double seconds) {
        const double end = clock.Now() + seconds - 1e-9;
        while (clock.Now() < end) scene.Tick(FRAME);
    }
};
