// The headless game's pace: one hour of game time on a long-played save with
// every socket firing at boost, store writes (and the board record with each
// paying shot) included. The hour is stepped exactly as a script's "wait 3600"
// steps it (frames of 1/60 s).
#include "BenchGame.h"

namespace {

using namespace bench;

void BM_HeadlessHourAtBoost(benchmark::State& state) {
    QuietLog quiet;
    TempDir save;
    if (!save.Ok() || !MakeLongPlayedGame(save.Path())) return state.SkipWithError("no long-played save");
    constexpr double HOUR = 3600;
    double shots = 0, frames = 0, firing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TempDir run;
        CopyDataDir(save.Path(), run.Path());
        auto game = std::make_unique<Game>(run.Path());
        if (!game->Ok()) return state.SkipWithError("the game did not start");
        MakeBusy(*game);
        int paid = 0;
        CurrencyController::onBalanceIncreased.Add(game->GetScene().WorldRoot(), [&paid](float) { ++paid; });
        const uint64_t firstFrame = game->GetScene().Tasks().Frame();
        state.ResumeTiming();

        game->GetApp().Advance(HOUR);

        state.PauseTiming();
        shots += paid;
        frames += static_cast<double>(game->GetScene().Tasks().Frame() - firstFrame);
        firing += FiringSockets(game->Home());
        CurrencyController::onBalanceIncreased.Remove(game->GetScene().WorldRoot());
        game.reset();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["shots"] = shots / runs;
    state.counters["frames"] = frames / runs;
    state.counters["firingAtEnd"] = firing / runs;
    // Game seconds per second of run time, as a rate of the hours played.
    state.counters["xRealTime"] = benchmark::Counter(HOUR * runs, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessHourAtBoost)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();

}  // namespace
