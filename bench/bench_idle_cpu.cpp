// The CPU an idle home scene takes at 60 frames a second: the window in a
// player's run (real clocks, the frame loop sleeping between frames) under
// SDL's offscreen video driver, left alone for ten seconds after two to
// settle; the game's user + system time over those ten seconds, from /proc,
// as a share of one core. (bench/idle_cpu.sh does the same for any data
// folder.)
//
// Settled: a finished guide, an empty board and nothing firing: nothing on
// screen moves, so no frame is drawn again. New game: the guide's pointer
// pulses over the buy button, so every frame is drawn.
#include "BenchGame.h"

namespace {

using namespace bench;

constexpr double SETTLE = 2, IDLE = 10;

const std::vector<std::string> SOFTWARE = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                           "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"};
// The renderer the game picks under the offscreen driver (its OpenGL is Mesa's
// software rasteriser where Mesa is installed, so the software renderer).
const std::vector<std::string> DEFAULT = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

bool MakeSettledHome(const fs::path& dir) {
    {
        Game game(dir);
        if (!game.Ok()) return false;
        FinishTheGuide();
    }
    Game game(dir);  // once more, so the scene starts without the guide
    return game.Ok();
}

void Idle(benchmark::State& state, bool settled, const std::vector<std::string>& env) {
    QuietLog quiet;
    TempDir save, work;
    if (!save.Ok() || !work.Ok() || (settled && !MakeSettledHome(save.Path())))
        return state.SkipWithError("no save to start from");
    const fs::path data = work.Path() / "data";
    double share = 0;
    for (auto _ : state) {
        CopyDataDir(save.Path(), data);
        ChildOptions o;
        o.args = {"--skip-intro", "--data-dir", data.string()};
        o.env = env;
        o.mark = Mark::Time;
        o.settleSeconds = SETTLE;
        o.playSeconds = IDLE;
        const ChildRun run = RunGame(o);
        if (!run.ok) return state.SkipWithError("the game did not run");
        state.SetIterationTime(IDLE);
        share += run.playCpuSeconds / IDLE;
    }
    state.counters["cpuPercentOfOneCore"] = 100 * share / static_cast<double>(state.iterations());
}

void BM_IdleSettledHomeSoftwareRenderer(benchmark::State& state) {
    Idle(state, true, SOFTWARE);
}
BENCHMARK(BM_IdleSettledHomeSoftwareRenderer)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_IdleSettledHomeDefaultRenderer(benchmark::State& state) {
    Idle(state, true, DEFAULT);
}
BENCHMARK(BM_IdleSettledHomeDefaultRenderer)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_IdleNewGameSoftwareRenderer(benchmark::State& state) {
    Idle(state, false, SOFTWARE);
}
BENCHMARK(BM_IdleNewGameSoftwareRenderer)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_IdleNewGameDefaultRenderer(benchmark::State& state) {
    Idle(state, false, DEFAULT);
}
BENCHMARK(BM_IdleNewGameDefaultRenderer)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
