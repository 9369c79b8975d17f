// The short-number label is rewritten on every paying shot (the coin counter)
// and on every per-second total change, so its formatting sits on the hot path.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "economy/TrimNumberText.h"
#include "store/CPrefStore.h"

namespace {

void BM_ShortenBalanceText(benchmark::State& state) {
    std::vector<std::string> texts;
    for (float v = 1; v < 1e20f; v *= 7.3f) texts.push_back(CPrefStore::FloatToText(v));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TrimNumberText::Shorten(texts[i]));
        i = (i + 1) % texts.size();
    }
}
BENCHMARK(BM_ShortenBalanceText);

void BM_SetLabelText(benchmark::State& state) {
    TrimNumberText label("balance", 40);
    float v = 150;
    for (auto _ : state) {
        label.SetText(CPrefStore::FloatToText(v));
        v = v * 1.01f + 1;
        if (v > 1e19f) v = 150;
        benchmark::DoNotOptimize(label.GetText());
    }
}
BENCHMARK(BM_SetLabelText);

}  // namespace
