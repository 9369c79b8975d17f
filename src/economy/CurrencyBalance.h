#pragma once
// A balance counter on the home screen: shows one currency's balance through
// a short-number label and punches its icon whenever that balance moves.
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

class TrimNumberText;

class CurrencyBalance : public platform::Object {
  public:
    static constexpr const char* PUNCH_TAG = "IconPunch";

    explicit CurrencyBalance(std::string name = "balance") : Object(std::move(name)) {}

    int currencyIndex = 0;
    platform::Object* currencyIcon = nullptr;  // a child of this counter
    TrimNumberText* currencyText = nullptr;    // a child of this counter
    platform::Vec3 punchScale{0.3f, 0.3f, 0.3f};
    float punchDuration = 0.3f;

    void OnCreated() override;
    // The scene sets the fields after creating the counter, so the first text
    // is written when it starts.
    void Start() override;
    void OnDestroyed() override;

    void OnBalanceChanged(int index);
    void UpdateBalance();
};
