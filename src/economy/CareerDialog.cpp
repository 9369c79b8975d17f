/*
 * Builds the career panel with its two pages, statistics and upgrades, and keeps the figures on
 * them current. Build creates everything and connects the exchange's labels and input field to
 * ExchangeSpeedDialog, which does the trading. ShowDialog brings both pages up to date on opening;
 * after that, while the panel is enabled, each balance change runs RefreshUpgrades. Closing, by
 * button or back key, goes through HomeServices.
 */
#include "economy/CareerDialog.h"

#include <nlohmann/json.hpp>

#include "economy/AmountInputField.h"
#include "economy/CurrencyController.h"
#include "economy/ExchangeSpeedDialog.h"
#include "economy/SocketItem.h"
#include "economy/StatsInfo.h"
#include "economy/TrimNumberText.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "shell/HomeServices.h"
#include "shell/MyButton.h"
#include "shell/TabBehaviour.h"
#include "store/CPrefStore.h"
#include "store/Const.h"
#include "store/Utils.h"

using platform::Color;
using platform::Vec2;

namespace {

constexpr Vec2 CARD{1080, 1920};
constexpr float TAB_Y = 740;

}  // namespace

CareerDialog::CareerDialog() : HomePanel("career", CARD, "CAREER") {}

void CareerDialog::Build() {
    auto& scene = GetScene();
    tab = scene.Create<TabBehaviour>(card, "tabs");
    const char* titles[] = {"STATS", "UPGRADES"};
    for (int i = 0; i < 2; ++i) {
        UiButton::Look look;
        // Button 0 gets the selected picture from the start, matching the stats page, which is the
        // one left visible at the end of Build.
        look.art = i == 0 ? tab->selectedSprite : tab->unselectedSprite;
        look.text = titles[i];
        auto* button = scene.Create<UiButton>(card, "tab:" + std::to_string(i), Vec2{400, 110}, look);
        button->localPosition = {i == 0 ? -215.f : 215.f, TAB_Y, 0};
        tab->tabButtons.push_back(button);
    }

    // First page: the statistics.
    auto* statsPage = scene.Create<platform::Object>(card, "stats-page");
    statsInfo = scene.Create<StatsInfo>(statsPage);
    statsInfo->localPosition = {0, 80, 0};
    // Pages are added in the same order as the buttons above, stats at 0 and upgrades at 1, so a
    // button and its page share an index.
    tab->tabContents.push_back(statsPage);

    // Second page: the exchange, then the socket levels it pays for.
    auto* upgrades = scene.Create<platform::Object>(card, "upgrades-page");
    tab->tabContents.push_back(upgrades);
    AddLabel(upgrades, "exchange-title", "<b>Coins for speed points</b>", 50, {0, 665, 0}, AccentColor());
    exchange = scene.Create<ExchangeSpeedDialog>(upgrades);
    AddLabel(exchange, "rate-caption", "coins for 1 speed point", 34, {250, 520, 0}, MutedColor());
    exchange->conversionRateTxt = AddLabel(exchange, "rate", "", 44, {250, 570, 0}, TextColor());
    exchange->conversionRateTxt->bold = true;
    exchange->amountInput = scene.Create<AmountInputField>(exchange, "amount");
    exchange->amountInput->localPosition = {-300, 520, 0};
    // Runs on every change of the text, including one made by code. If OnValueChanged rewrites the
    // text, it is called again until the text stops changing.
    exchange->amountInput->onValueChanged = [this] { exchange->OnValueChanged(); };
    AddLabel(exchange, "cost-caption", "coins it costs", 34, {250, 330, 0}, MutedColor());
    exchange->valueTxt = AddLabel(exchange, "cost", "0", 56, {250, 390, 0}, TextColor());
    exchange->valueTxt->bold = true;
    UiButton::Look trade;
    trade.text = "EXCHANGE";
    AddButton(exchange, "exchange", {380, 120}, trade, {250, 210, 0}, [this] { exchange->ExchangeClick(); });

    auto* points = scene.Create<platform::Sprite>(upgrades, "speed-icon", "speed_point", Vec2{64, 64});
    points->localPosition = {-120, -20, 0};
    speedBalanceTxt = scene.Create<TrimNumberText>(upgrades, "speed-balance", 52.f, Color::Rgb(0xffffff),
                                                   platform::TextAlign::Left);
    speedBalanceTxt->localPosition = {-70, -20, 0};
    speedBalanceTxt->bold = true;
    AddLabel(upgrades, "sockets-title", "Socket levels raise the coins of every shot", 36, {0, -90, 0},
             MutedColor());
    // One row for each entry in the price table, so adding a price adds a row. Rows go down in
    // steps of 150: y is -180, then -330, then -480. The row number is passed on as the item's
    // index.
    for (int r = 0; r < static_cast<int>(Const::SOCKET_LEVEL_PRICES.size()); ++r) {
        auto* row = scene.Create<SocketItem>(upgrades, r);
        row->localPosition = {0, -180 - 150.f * static_cast<float>(r), 0};
        socketItems.push_back(row);
    }
    // Only the first page shows to begin with, in line with the selected button.
    upgrades->SetActive(false);

    AddCloseButton([] {
        if (HomeServices::instance) HomeServices::instance->CloseCareer();
    });
}

void CareerDialog::ShowDialog() {
    // The panel opens on the statistics whatever page was left open. The null checks let this be
    // called before Build has made the parts.
    if (tab) tab->SetCurrentTab(0);
    if (statsInfo) statsInfo->UpdateInfo();
    if (exchange) exchange->ShowDialog();
    // Balance changes aren't followed while the panel is disabled, so the rows and the speed
    // balance are brought up to date here.
    RefreshUpgrades();
}

// Redraws every row and the speed balance, whichever currency changed. Before Build there are no
// rows and no balance label, so the call does nothing.
void CareerDialog::RefreshUpgrades() {
    for (SocketItem* row : socketItems) row->Refresh();
    if (speedBalanceTxt) {
        speedBalanceTxt->SetText(
            CPrefStore::FloatToText(CurrencyController::GetBalance(CurrencyController::SPEED)));
    }
}

void CareerDialog::OnEnable() {
    HomePanel::OnEnable();
    // The argument is ignored because spending coins on speed points, or points on a socket level,
    // can affect more than one part of the page.
    CurrencyController::onBalanceChanged.Add(*this, [this](int) { RefreshUpgrades(); });
}

// Pairs with the Add in OnEnable; without it a closed panel would go on redrawing its rows at each
// balance change.
void CareerDialog::OnDisable() {
    CurrencyController::onBalanceChanged.Remove(*this);
}

void CareerDialog::OnBackKey() {
    // Takes the same route as the close button, so both ways out leave HomeServices in the same
    // state.
    if (HomeServices::instance) HomeServices::instance->CloseCareer();
}

// A snapshot of what the panel shows, taken from the live labels rather than recalculated. It can
// be called before Build: missing parts are reported as 0 or as empty text, and the socket list is
// then empty.
nlohmann::json CareerDialog::Describe() const {
    nlohmann::json sockets = nlohmann::json::array();
    for (const SocketItem* row : socketItems) {
        sockets.push_back({{"level", row->Level()},
                           {"state", static_cast<int>(row->GetState())},
                           {"buyable", row->IsBuyable()}});
    }
    return {{"shown", IsActive()},
            {"tab", tab ? tab->currentTab : 0},
            {"amount", exchange ? exchange->amount : 0},
            {"amountText", exchange && exchange->amountInput ? exchange->amountInput->GetText() : ""},
            {"cost", exchange && exchange->valueTxt ? exchange->valueTxt->text : ""},
            {"medals", statsInfo && statsInfo->medalsTxt ? statsInfo->medalsTxt->text : ""},
            {"sockets", sockets}};
}
