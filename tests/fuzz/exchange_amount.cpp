// The amount a player types into the career's exchange, key by key, against
// any balance: whatever is typed, coins never go below zero, and what is
// paid is exactly the points credited at the exchange rate.
//
// Input: the first four bytes pick the coin balance (a float's bits), the
// rest are key presses on the keypad.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzFolder.h"
#include "FuzzGame.h"
#include "economy/ExchangeSpeedDialog.h"
#include "platform/KeyValueStore.h"
#include "store/GameConfig.h"

namespace {

const char* const PRESSES[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-", "del"};

struct Game {
    FuzzFolder folder{"exchange"};
    std::unique_ptr<App> app;
};
Game* game = nullptr;

double Balance(const char* currency) {
    return game->app->CurrentScene().Dump().Build()["balances"][currency].get<double>();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    game = new Game;
    game->app = StartGame(game->folder.path);
    FUZZ_REQUIRE(game->app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > 64) return 0;
    float coins = 0;
    std::memcpy(&coins, data, 4);
    if (!std::isfinite(coins) || coins < 0) coins = std::fabs(std::isfinite(coins) ? coins : 1e20f);
    CPrefStore::SetFloat("coin", coins);
    CPrefStore::SetFloat("speed", 0);
    App& app = *game->app;
    app.Tap({"career", {}});
    app.Tap({"career.tab:1", {}});
    for (size_t i = 4; i < size; ++i)
        app.Tap({std::string("career.key:") + PRESSES[data[i] % std::size(PRESSES)], {}});
    const double before = Balance("coin");
    app.Tap({"career.exchange", {}});
    const double after = Balance("coin");
    const double points = Balance("speed");
    FUZZ_REQUIRE(std::isfinite(after) && after >= 0);
    FUZZ_REQUIRE(points >= 0);
    // Balances are floats: the debit is the float of points x rate.
    const float price = static_cast<float>(points * ExchangeSpeedDialog::CONVERSION_RATE);
    FUZZ_REQUIRE(points == 0 ? after == before : std::fabs((before - after) - price) <= before * 1e-6 + 1);
    app.Advance(0.1);
    // Whatever panel the exchange left open goes before the next input.
    for (int i = 0; i < 3; ++i) app.Tap({"career.close", {}});
    return 0;
}
