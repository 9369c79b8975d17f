#pragma once
// The ledger: the only writer of the player's balances. Every credit and debit
// goes straight to the preference store and to disk, credits also grow the
// lifetime total of their currency, and listeners hear about each change.
// It keeps no state of its own beyond the three notification lists; the
// balances live only in the store.
#include <array>

#include "platform/Multicast.h"

class CurrencyController {
  public:
    CurrencyController() = delete;

    static constexpr int COIN = 0;
    static constexpr int SPEED = 1;
    static constexpr int RUBY = 2;
    static constexpr int COUNT = 3;

    // The storage key of each balance, by currency index.
    static constexpr std::array<const char*, COUNT> CURRENCIES = {"coin", "speed", "ruby"};
    // A first run starts with 150 coins and nothing else.
    static constexpr std::array<float, COUNT> DEFAULT_CURRENCIES = {150.f, 0.f, 0.f};

    // Argument: the currency index.
    static inline Multicast<int> onBalanceChanged;
    // Argument: the amount just credited (any currency).
    static inline Multicast<float> onBalanceIncreased;
    // Argument: the coin balance after a coin debit.
    static inline Multicast<float> onBalanceDecreased;
    // Arguments: the currency index and the amount, credits positive, debits negative.
    static inline Multicast<int, float> onAmountMoved;

    static float GetBalance(int index);
    // Stores the balance and writes the store to disk.
    static void SetBalance(int index, float value);
    static float GetTotalEarning(int index);
    static void SetTotalEarning(int index, float value);
    // The lifetime total in double precision, stored beside the float one
    // (which saves keep and read), so that late shots, tiny beside a huge
    // total, still count. A save from before it starts from the float total.
    static double GetExactTotalEarning(int index);
    static void SetExactTotalEarning(int index, double value);

    static void CreditBalance(int index, float value);
    // False (and no change, no notification) when the balance is below value.
    static bool DebitBalance(int index, float value);

    static bool IsValidIndex(int index) { return index >= 0 && index < COUNT; }
};
