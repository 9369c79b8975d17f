// One paying shot, whole: the weapon's wear, the wall hit (its health stored),
// the coin credit with its store writes and the write to disk, and the board
// record, which changed with the wear, enciphered and written with it. Taken
// on a long-played save in the busy home scene, one socketed weapon's
// ShootWall() at a time, as its firing loop calls it.
#include "BenchGame.h"

namespace {

using namespace bench;

// Between timed shots the scene plays a frame now and then, so the tweens,
// tasks and the board's settling write that shots leave behind do not pile up
// beyond what a real run would see; the wall is kept from breaking, since a
// falling wall pays nothing.
constexpr int SHOTS_PER_FRAME = 8;

void Shoot(benchmark::State& state, int socketIndex) {
    QuietLog quiet;
    TempDir save;
    if (!save.Ok() || !MakeLongPlayedGame(save.Path())) return state.SkipWithError("no long-played save");
    Game game(save.Path());
    if (!game.Ok()) return state.SkipWithError("the game did not start");
    MakeBusy(game);
    HomeController& home = game.Home();
    Weapon* weapon = home.socketManager->GetSocket(socketIndex)->socketWeapon.Get();
    WallManager* wall = WallManager::Instance();
    if (!weapon || !wall) return state.SkipWithError("no socketed weapon");
    // Only the timed shots: the firing loops wait.
    for (WeaponSocket* socket : home.socketManager->socketList) {
        if (Weapon* w = socket->socketWeapon.Get(); w && w->shootWeapon) w->shootWeapon->StopShooting();
    }
    const auto keepTheWallStanding = [&] {
        wall->currentHealth = wall->FullHealth();
        if (wall->currentHealth <= weapon->damage * SHOTS_PER_FRAME * 2) wall->currentHealth = 1e30f;
    };
    keepTheWallStanding();
    // A wall that broke before the loops stopped is still falling.
    game.GetApp().Advance(2.0);
    keepTheWallStanding();
    int n = 0;
    for (auto _ : state) {
        weapon->ShootWall();
        if (++n % SHOTS_PER_FRAME == 0) {
            state.PauseTiming();
            game.GetApp().Step(App::FRAME);
            keepTheWallStanding();
            state.ResumeTiming();
        }
    }
    state.counters["durabilityUsed"] = static_cast<double>((1 << 30) - weapon->durability) / n;
}

// A plain socket wears its weapon: the board record changes with every shot.
void BM_PayingShotPlainSocket(benchmark::State& state) {
    Shoot(state, 0);
}
BENCHMARK(BM_PayingShotPlainSocket)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->DisplayAggregatesOnly(true)
    ->UseRealTime();

// The bonus socket never wears its weapon: the record stays as it was.
void BM_PayingShotBonusSocket(benchmark::State& state) {
    Shoot(state, BONUS_SOCKET);
}
BENCHMARK(BM_PayingShotBonusSocket)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->DisplayAggregatesOnly(true)
    ->UseRealTime();

}  // namespace
