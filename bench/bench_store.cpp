// The preference store's costs that the game pays often (every coin credit)
// or at a bad moment (start-up).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Crypto.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "store/CPrefStore.h"
#include "store/GameConfig.h"

namespace {

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bl-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::unique_ptr<platform::KeyValueStore> OpenOrSkip(benchmark::State& state, const TempDir& dir) {
    auto opened = platform::KeyValueStore::Open(dir.Path());
    if (!opened.store) state.SkipWithError(opened.error.c_str());
    return std::move(opened.store);
}

void UseGameSalts() {
    CPrefStore::SetSalts(GameConfig::DEFAULT_PREFS_SALT, GameConfig::DEFAULT_PREFS_KEY_SALT);
    CPrefStore::useRijndael(true);
}

// One coin credit: the balance and the lifetime total, then a save to disk.
void BM_CoinCreditStore(benchmark::State& state) {
    TempDir dir;
    auto store = OpenOrSkip(state, dir);
    if (!store) return;
    UseGameSalts();
    CPrefStore::Attach(store.get());
    float coin = 0;
    CPrefStore::SetFloat("coin", coin);  // the cipher states are built once per run of the game
    CPrefStore::SetFloat("total_coin", coin);
    for (auto _ : state) {
        coin += 12.5f;
        CPrefStore::SetFloat("coin", coin);
        CPrefStore::SetFloat("total_coin", coin);
        CPrefStore::Save();
    }
    CPrefStore::Attach(nullptr);
}
BENCHMARK(BM_CoinCreditStore)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Start-up: open a store of 60 enciphered keys, attach it and read each key
// once, with no cipher state built yet (a fresh process).
void BM_OpenAndReadSixtyKeys(benchmark::State& state) {
    TempDir dir;
    {
        auto store = OpenOrSkip(state, dir);
        if (!store) return;
        UseGameSalts();
        CPrefStore::Attach(store.get());
        for (int i = 0; i < 60; ++i) CPrefStore::SetFloat("key_" + std::to_string(i), float(i) * 3.5f);
        CPrefStore::Save();
        CPrefStore::Attach(nullptr);
    }
    for (auto _ : state) {
        UseGameSalts();  // drops every cached cipher state
        auto store = OpenOrSkip(state, dir);
        if (!store) return;
        CPrefStore::Attach(store.get());
        float sum = 0;
        for (int i = 0; i < 60; ++i) sum += CPrefStore::GetFloat("key_" + std::to_string(i));
        benchmark::DoNotOptimize(sum);
        CPrefStore::Attach(nullptr);
    }
}
BENCHMARK(BM_OpenAndReadSixtyKeys)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// For scale: one key derivation (1000 rounds of PBKDF2-HMAC-SHA1, 48 bytes).
void BM_DeriveOneCipherState(benchmark::State& state) {
    const auto& salt = GameConfig::DEFAULT_PREFS_KEY_SALT;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            platform::Crypto::Pbkdf2HmacSha1("0123456789abcdef0123456789abcdef", salt, 1000, 48));
    }
}
BENCHMARK(BM_DeriveOneCipherState)->Unit(benchmark::kMicrosecond);

}  // namespace
