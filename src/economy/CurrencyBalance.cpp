/*
 * Keeps one currency's counter in step with the ledger: it listens from creation to destruction,
 * filters out other currencies, and rewrites its text from the stored balance.
 */
#include "economy/CurrencyBalance.h"

#include "economy/CurrencyController.h"
#include "economy/TrimNumberText.h"
#include "platform/Scene.h"
#include "store/CPrefStore.h"

void CurrencyBalance::OnCreated() {
    CurrencyController::onBalanceChanged.Add(*this, [this](int index) { OnBalanceChanged(index); });
}

void CurrencyBalance::Start() {
    UpdateBalance();
}

void CurrencyBalance::OnDestroyed() {
    CurrencyController::onBalanceChanged.Remove(*this);
}

void CurrencyBalance::OnBalanceChanged(int index) {
    if (index != currencyIndex) return;
    UpdateBalance();
    if (!currencyIcon) return;
    auto& tweens = GetScene().GetTweens();
    // Ends a punch still running, so that quick changes don't pile one punch onto another.
    tweens.Finish(PUNCH_TAG);
    tweens.PunchScale(*currencyIcon, punchScale, punchDuration, 10, 1).SetTag(PUNCH_TAG);
}

void CurrencyBalance::UpdateBalance() {
    if (currencyText)
        currencyText->SetText(CPrefStore::FloatToText(CurrencyController::GetBalance(currencyIndex)));
}
