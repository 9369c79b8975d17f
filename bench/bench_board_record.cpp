// What keeping the board record on disk costs: every write of the store to
// disk (every paying shot) first serialises the board and compares it with
// the record last written; only a board that changed is enciphered and
// written. Measured on the real home scene with a full board of 13 cells and
// four socketed weapons.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "App.h"
#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "board/Weapon.h"
#include "economy/CurrencyController.h"
#include "firing/WeaponSocket.h"
#include "firing/WeaponSocketManager.h"
#include "home/HomeController.h"
#include "platform/Log.h"
#include "store/CPrefStore.h"

namespace {

class FullBoard {
  public:
    FullBoard() {
        platform::Log::SetSink([](platform::LogLevel, const std::string&) {});
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("breachline-bench-" + std::to_string(rd()));
        Options o;
        o.headless = true;
        o.dataDir = dir_.string();
        o.assets = BL_SOURCE_ASSETS;
        o.startTime = 1798027200.0;
        app_ = std::make_unique<App>(o);
        int code = 0;
        if (!app_->Start(code)) return;
        app_->Advance(0.1);
        HomeController& home = *HomeController::instance;
        while (home.mergingManager->places.size() < 13) home.mergingManager->SpawnNewPlace();
        home.mergingManager->UpdatePlacePosition();
        for (int s = 0; s < 4; ++s) {
            Weapon* w = home.SpawnAWeapon(s, home.mergingManager->GetPlace(s), false, -1, nullptr);
            w->weaponSocket = home.socketManager->GetSocket(s);
            w->StartShoot();
        }
        for (int c = 0; c < 13; ++c)
            home.SpawnAWeapon(c % 10, home.mergingManager->GetPlace(c), false, -1, nullptr);
        app_->Advance(0.1);
        ok_ = true;
    }
    ~FullBoard() {
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        platform::Log::SetSink({});
    }
    bool Ok() const { return ok_; }
    HomeController& Home() { return *HomeController::instance; }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<App> app_;
    bool ok_ = false;
};

void BM_SerialiseTheBoard(benchmark::State& state) {
    FullBoard board;
    if (!board.Ok()) return state.SkipWithError("the scene did not start");
    for (auto _ : state) benchmark::DoNotOptimize(board.Home().CurrentBoard().ToJson());
}
BENCHMARK(BM_SerialiseTheBoard);

// One paying shot's credit with the board unchanged: the case of nearly
// every write to disk.
void BM_CreditWithTheBoardRecord(benchmark::State& state) {
    FullBoard board;
    if (!board.Ok()) return state.SkipWithError("the scene did not start");
    for (auto _ : state) CurrencyController::CreditBalance(CurrencyController::COIN, 1);
}
BENCHMARK(BM_CreditWithTheBoardRecord);

void BM_CreditWithoutTheBoardRecord(benchmark::State& state) {
    FullBoard board;
    if (!board.Ok()) return state.SkipWithError("the scene did not start");
    HomeController& home = board.Home();
    CPrefStore::beforeSave.Remove(home);
    for (auto _ : state) CurrencyController::CreditBalance(CurrencyController::COIN, 1);
    CPrefStore::beforeSave.Add(home, [&home] { home.SaveGame(); });
}
BENCHMARK(BM_CreditWithoutTheBoardRecord);

// A shot that also changed the board (a plain socket wears its weapon): the
// record is enciphered and written with the credit.
void BM_CreditWithAChangedBoard(benchmark::State& state) {
    FullBoard board;
    if (!board.Ok()) return state.SkipWithError("the scene did not start");
    Weapon* worn = board.Home().socketManager->GetSocket(0)->socketWeapon.Get();
    int n = 0;
    for (auto _ : state) {
        worn->durability = 1 + (n++ % 20);
        CurrencyController::CreditBalance(CurrencyController::COIN, 1);
    }
}
BENCHMARK(BM_CreditWithAChangedBoard);

}  // namespace
