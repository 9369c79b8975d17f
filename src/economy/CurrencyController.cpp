#include "economy/CurrencyController.h"

#include <cmath>
#include <string>

#include "platform/Log.h"
#include "store/CPrefStore.h"

namespace {

std::string TotalKey(int index) {
    return std::string("total_") + CurrencyController::CURRENCIES[index];
}

std::string ExactTotalKey(int index) {
    return std::string("exact_total_") + CurrencyController::CURRENCIES[index];
}

// Only three currencies exist; a bad index from a caller must not read or
// write past the tables, so it is refused with a warning instead.
bool Check(int index, const char* operation) {
    if (CurrencyController::IsValidIndex(index)) return true;
    platform::Log::Warn("{}: no currency with index {}", operation, index);
    return false;
}

}  // namespace

float CurrencyController::GetBalance(int index) {
    if (!Check(index, "GetBalance")) return 0;
    return CPrefStore::GetFloat(CURRENCIES[index], DEFAULT_CURRENCIES[index]);
}

void CurrencyController::SetBalance(int index, float value) {
    if (!Check(index, "SetBalance")) return;
    CPrefStore::SetFloat(CURRENCIES[index], value);
    CPrefStore::Save();
}

float CurrencyController::GetTotalEarning(int index) {
    if (!Check(index, "GetTotalEarning")) return 0;
    return CPrefStore::GetFloat(TotalKey(index), 0);
}

void CurrencyController::SetTotalEarning(int index, float value) {
    if (!Check(index, "SetTotalEarning")) return;
    CPrefStore::SetFloat(TotalKey(index), value);
}

double CurrencyController::GetExactTotalEarning(int index) {
    if (!Check(index, "GetExactTotalEarning")) return 0;
    // Enciphered like every amount the player owns (only times are plain);
    // a save from before it was kept, or a value that is no count, starts
    // from the float total.
    const auto exact = CPrefStore::ParseDouble(CPrefStore::GetString(ExactTotalKey(index)));
    if (exact && std::isfinite(*exact) && *exact >= 0) return *exact;
    return GetTotalEarning(index);
}

void CurrencyController::SetExactTotalEarning(int index, double value) {
    if (!Check(index, "SetExactTotalEarning")) return;
    CPrefStore::SetString(ExactTotalKey(index), CPrefStore::DoubleToText(value));
}

void CurrencyController::CreditBalance(int index, float value) {
    if (!Check(index, "CreditBalance")) return;
    // The totals first: the balance's write to disk then carries them, so a
    // crash never leaves a credit in the balance that the totals missed.
    SetTotalEarning(index, GetTotalEarning(index) + value);
    SetExactTotalEarning(index, GetExactTotalEarning(index) + static_cast<double>(value));
    SetBalance(index, GetBalance(index) + value);
    onBalanceChanged.Raise(index);
    onBalanceIncreased.Raise(value);
    onAmountMoved.Raise(index, value);
}

bool CurrencyController::DebitBalance(int index, float value) {
    if (!Check(index, "DebitBalance")) return false;
    const float balance = GetBalance(index);
    if (balance < value) return false;
    SetBalance(index, balance - value);
    onBalanceChanged.Raise(index);
    if (index == COIN) onBalanceDecreased.Raise(GetBalance(COIN));
    onAmountMoved.Raise(index, -value);
    return true;
}
