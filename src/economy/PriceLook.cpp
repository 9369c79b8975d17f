#include "economy/PriceLook.h"

#include "economy/CurrencyController.h"
#include "shell/UiButton.h"

void PriceLook::OnCreated() {
    CurrencyController::onBalanceChanged.Add(*this, [this](int changed) {
        if (changed == currency && IsActive()) Refresh();
    });
}

void PriceLook::Refresh() {
    // Only ever put on a button (see the callers).
    if (auto* button = static_cast<UiButton*>(Parent())) {
        button->SetDimmed(CurrencyController::GetBalance(currency) < price);
    }
}
