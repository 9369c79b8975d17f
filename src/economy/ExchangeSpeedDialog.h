#pragma once
// The exchange form of the career dialog: coins into speed points, the
// currency in which socket levels are priced, at a fixed rate.
//
// The amount typed is clamped, never wrapped: a number too long for the
// arithmetic becomes the largest amount the player's coins can pay for.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Object.h"

namespace platform {
class Label;
}
class AmountInputField;

class ExchangeSpeedDialog : public platform::Object {
  public:
    static constexpr int64_t CONVERSION_RATE = 10000;  // coins per speed point
    // The largest amount whose price still fits the arithmetic.
    static constexpr int64_t MAX_AMOUNT = INT64_MAX / CONVERSION_RATE;
    static constexpr const char* NOT_ENOUGH_COINS = "Not enough coins!";

    ExchangeSpeedDialog() : Object("exchange-form") {}

    platform::Label* valueTxt = nullptr;
    platform::Label* conversionRateTxt = nullptr;
    AmountInputField* amountInput = nullptr;
    int64_t amount = 0;

    void ShowDialog();
    void OnValueChanged();
    void ExchangeClick();

    // The amount a text asks for: its size without the sign, or nothing when
    // it does not fit (the caller clamps).
    static std::optional<int64_t> ParseAmount(std::string_view text);
    // The most speed points the current coins can buy.
    static int64_t AffordableAmount();
};
