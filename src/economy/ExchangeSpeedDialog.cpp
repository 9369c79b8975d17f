/*
 * Turns a typed amount into speed points paid for in coins. Each edit of the field is parsed,
 * clamped if need be and kept in amount; the click then prices that amount, checks it against the
 * coins and passes both movements to the ledger. A corrected text is written back to the field,
 * which runs the same handler again.
 */
#include "economy/ExchangeSpeedDialog.h"

#include <charconv>
#include <cmath>
#include <string>

#include "economy/AmountInputField.h"
#include "economy/CurrencyController.h"
#include "platform/Label.h"
#include "shell/Haptics.h"
#include "shell/HomeServices.h"
#include "shell/Sound.h"
#include "shell/Toast.h"

void ExchangeSpeedDialog::ShowDialog() {
    if (conversionRateTxt) conversionRateTxt->text = std::to_string(CONVERSION_RATE);
}

std::optional<int64_t> ExchangeSpeedDialog::ParseAmount(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty()) return 0;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12a" is refused, as is a number above MAX_AMOUNT.
    if (ec != std::errc() || end != text.data() + text.size() || value > MAX_AMOUNT) return std::nullopt;
    return value;
}

int64_t ExchangeSpeedDialog::AffordableAmount() {
    const double coins = CurrencyController::GetBalance(CurrencyController::COIN);
    const double points = std::floor(coins / static_cast<double>(CONVERSION_RATE));
    // Written as a negation so that NaN ends here too. 25000 coins give 2 points, 9999 give none.
    if (!(points > 0)) return 0;
    // The comparison comes before the cast, because casting a double beyond the range of int64_t
    // is undefined.
    return points >= static_cast<double>(MAX_AMOUNT) ? MAX_AMOUNT : static_cast<int64_t>(points);
}

void ExchangeSpeedDialog::OnValueChanged() {
    if (!amountInput) return;
    const std::string& text = amountInput->GetText();
    if (text.empty() || text == "-") {
        amount = 0;
        if (valueTxt) valueTxt->text = std::to_string(amount);
        return;
    }
    const auto parsed = ParseAmount(text);
    amount = parsed ? *parsed : AffordableAmount();
    const std::string cleaned = std::to_string(amount);
    // A negative amount turns positive, and a clamped one shows what it became;
    // writing it back calls this again with a text that needs no change.
    if (cleaned != text) {
        amountInput->SetText(cleaned);
        return;
    }
    // ParseAmount and AffordableAmount both stop at MAX_AMOUNT, which keeps this product from
    // overflowing.
    if (valueTxt) valueTxt->text = std::to_string(amount * CONVERSION_RATE);
}

void ExchangeSpeedDialog::ExchangeClick() {
    if (Sound::instance) Sound::instance->Play(Sound::Others::Buy, 1);
    const float price = static_cast<float>(amount * CONVERSION_RATE);
    if (CurrencyController::GetBalance(CurrencyController::COIN) < price) {
        if (Toast::instance) Toast::instance->ShowMessage(NOT_ENOUGH_COINS, 2);
        return;
    }
    CurrencyController::DebitBalance(CurrencyController::COIN, price);
    CurrencyController::CreditBalance(CurrencyController::SPEED, static_cast<float>(amount));
    if (Sound::instance) Sound::instance->PlayButton();
    Haptics::Selection();
    if (HomeServices::instance) HomeServices::instance->CloseCareer();
}
