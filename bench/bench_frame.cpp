// One frame of a scene of 1,000 objects, 100 of them tweening, with per-frame
// updates and a few delayed tasks: the cost of the frame loop itself.
#include <benchmark/benchmark.h>

#include "platform/Clock.h"
#include "platform/Scene.h"

using namespace platform;

namespace {
struct Spinner : Object {
    float angle = 0;
    void Update(float dt) override { angle += dt; }
};
}  // namespace

static void BM_FrameUpdate1000Objects100Tweens(benchmark::State& state) {
    GameClock clock;
    Scene scene(clock);
    std::vector<Object*> objects;
    for (int i = 0; i < 100; ++i) {
        Object* group = scene.Create<Object>(nullptr, "group");
        objects.push_back(group);
        for (int j = 0; j < 9; ++j) objects.push_back(scene.Create<Spinner>(group));
    }
    scene.Flush();
    auto keepTweening = [&] {
        while (scene.GetTweens().Count() < 100) {
            Object* o = objects[scene.GetTweens().Count() * 7 % objects.size()];
            scene.GetTweens().PunchScale(*o, {0.2f, 0.2f, 0}, 0.5f);
        }
    };
    for (auto _ : state) {
        keepTweening();
        scene.Tick(1.f / 60.f);
    }
    state.counters["objects"] = scene.ObjectCount();
}
BENCHMARK(BM_FrameUpdate1000Objects100Tweens);
