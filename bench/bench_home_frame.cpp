// One frame of the home scene. Busy: a long-played save with a full board of
// 12 cells, every socket firing at boost (coin rain falling, the boost's
// music and labels), the helicopter patrolling. Idle: a new game left alone.
// The update is the whole frame of the headless game (events, the scene's
// tick with its shots and store writes); the drawing is the scene drawn by
// SDL's software renderer under the offscreen video driver, as on a machine
// without a GPU.
#include <stdlib.h>

#include "BenchGame.h"
#include "platform/Backend.h"

namespace {

using namespace bench;

const platform::Color CLEAR = platform::Color::Rgb(0x101820);

// SDL's own software renderer into the offscreen window's plain memory
// framebuffer: every pixel is drawn by the CPU, and nothing else (SDL would
// otherwise show that framebuffer through an OpenGL ES texture where Mesa
// offers one, which costs its own few milliseconds a frame).
void UseTheSoftwareRendererOffscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

std::unique_ptr<Game> BusyGame(const TempDir& save, const TempDir& run, bool headless) {
    if (!MakeLongPlayedGame(save.Path()) || !CopyDataDir(save.Path(), run.Path())) return nullptr;
    auto game = std::make_unique<Game>(run.Path(), headless);
    if (!game->Ok()) return nullptr;
    MakeBusy(*game);
    return game;
}

void Update(benchmark::State& state, Game& game, bool busy) {
    App& app = game.GetApp();
    for (auto _ : state) {
        if (busy) KeepItBusy(game.Home());
        app.Step(App::FRAME);
    }
    state.counters["objects"] = game.GetScene().ObjectCount();
    if (busy) state.counters["firing"] = FiringSockets(game.Home());
}

void Draw(benchmark::State& state, Game& game, bool busy) {
    platform::Scene& scene = game.GetScene();
    platform::Renderer& renderer = *game.GetApp().GetBackend().renderer;
    scene.Render(renderer, scene.Textures(), CLEAR);  // the art is rasterised on first use
    for (auto _ : state) {
        state.PauseTiming();
        if (busy) KeepItBusy(game.Home());
        scene.Tick(App::FRAME);
        state.ResumeTiming();
        scene.Render(renderer, scene.Textures(), CLEAR);
    }
    state.counters["objects"] = scene.ObjectCount();
    if (busy) state.counters["firing"] = FiringSockets(game.Home());
}

void BM_BusyHomeUpdate(benchmark::State& state) {
    QuietLog quiet;
    TempDir save, run;
    auto game = BusyGame(save, run, true);
    if (!game) return state.SkipWithError("the busy scene did not start");
    Update(state, *game, true);
}
BENCHMARK(BM_BusyHomeUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_BusyHomeDraw(benchmark::State& state) {
    QuietLog quiet;
    UseTheSoftwareRendererOffscreen();
    TempDir save, run;
    auto game = BusyGame(save, run, false);
    if (!game) return state.SkipWithError("the busy scene did not start");
    Draw(state, *game, true);
}
BENCHMARK(BM_BusyHomeDraw)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_IdleHomeUpdate(benchmark::State& state) {
    QuietLog quiet;
    TempDir run;
    Game game(run.Path());
    if (!game.Ok()) return state.SkipWithError("the scene did not start");
    game.GetApp().Advance(5);
    Update(state, game, false);
}
BENCHMARK(BM_IdleHomeUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_IdleHomeDraw(benchmark::State& state) {
    QuietLog quiet;
    UseTheSoftwareRendererOffscreen();
    TempDir run;
    Game game(run.Path(), false);
    if (!game.Ok()) return state.SkipWithError("the scene did not start");
    game.GetApp().Advance(5);
    Draw(state, game, false);
}
BENCHMARK(BM_IdleHomeDraw)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
