// How long the game's sounds take to synthesise. Effects are built before the
// first frame; the music may follow on a worker thread.
#include <benchmark/benchmark.h>

#include "shell/SoundBank.h"

static void BM_BuildEffects(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundBank::BuildEffects());
}
BENCHMARK(BM_BuildEffects)->Unit(benchmark::kMillisecond);

static void BM_BuildMusic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundBank::BuildMusic());
}
BENCHMARK(BM_BuildMusic)->Unit(benchmark::kMillisecond);

static void BM_BuildAll(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundBank::BuildAll());
}
BENCHMARK(BM_BuildAll)->Unit(benchmark::kMillisecond);
