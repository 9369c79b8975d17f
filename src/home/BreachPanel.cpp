/*
 * Presents the trade a breach offers and passes the player's choice on to HomeController; nothing
 * here changes the medals or resets progress. Build lays out the fixed text and leaves the gain
 * and bonus labels empty until ShowDialog computes them. Those figures are a snapshot, so
 * ShowDialog has to be called again after the walls or medals change, whereas Describe reads the
 * values anew on each call.
 */
#include "home/BreachPanel.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "home/HomeController.h"
#include "platform/Label.h"
#include "store/Breach.h"

BreachPanel::BreachPanel() : HomePanel("breach", {960, 1380}, "BREACH") {}

void BreachPanel::Build() {
    AddLabel(card, "story", "The last wall has fallen. Break through,", 38, {0, 375, 0}, TextColor());
    AddLabel(card, "story2", "start again from the first wall, stronger.", 38, {0, 325, 0}, TextColor());

    AddLabel(card, "gain-caption", "GAINED", 44, {0, 245, 0}, AccentColor())->bold = true;
    gainTxt = AddLabel(card, "gain", "", 96, {0, 165, 0}, AccentColor());
    gainTxt->bold = true;
    bonusTxt = AddLabel(card, "bonus", "", 34, {0, 90, 0}, TextColor());

    AddLabel(card, "reset-caption", "RESET", 44, {0, 10, 0}, 0xc9401a)->bold = true;
    AddLabel(card, "reset", "walls, weapons, the board and its cells,", 36, {0, -45, 0}, MutedColor());
    AddLabel(card, "reset2", "prices, coins and socket levels", 36, {0, -90, 0}, MutedColor());

    AddLabel(card, "kept-caption", "KEPT", 44, {0, -170, 0}, 0x2e8b3a)->bold = true;
    AddLabel(card, "kept", "rubies, medals, the guide, settings,", 36, {0, -225, 0}, MutedColor());
    AddLabel(card, "kept2", "daily videos and career totals", 36, {0, -270, 0}, MutedColor());

    UiButton::Look go;
    go.art = "button_orange";
    go.text = "BREACH";
    AddButton(card, "go", {480, 140}, go, {0, -410, 0}, [this] { BreachClick(); });
    // Closing goes through the controller, as the back key does, so both ways out take the same
    // path.
    AddCloseButton([] {
        if (HomeController::instance) HomeController::instance->CloseBreachPanel();
    });
}

void BreachPanel::ShowDialog() {
    const int medals = Breach::GetMedals();
    const int gained = Breach::MedalsFor(Breach::WallsBroken());
    // Turns a multiplier into whole percent: 1.25 becomes 25. Rounding matters because 1.15f - 1
    // is slightly below 0.15, and a plain cast would show 14 in place of 15.
    const auto percent = [](float bonus) { return static_cast<long>(std::lround((bonus - 1.f) * 100.f)); };
    if (gainTxt) gainTxt->text = fmt::format("+{} medals", gained);
    if (bonusTxt) {
        // The first figure is the bonus for owned and gained medals together, not the increase;
        // the one in brackets is for the medals owned now.
        bonusTxt->text =
            fmt::format("earnings and damage +{} % for good (now +{} %)",
                        percent(Breach::BonusFor(medals + gained)), percent(Breach::BonusFor(medals)));
    }
}

void BreachPanel::BreachClick() {
    if (HomeController::instance) HomeController::instance->StartBreach();
}

void BreachPanel::OnBackKey() {
    if (HomeController::instance) HomeController::instance->CloseBreachPanel();
}

nlohmann::json BreachPanel::Describe() const {
    return {{"shown", IsActive()},
            {"open", HomeController::instance && HomeController::instance->IsBreachOpen()},
            {"medals", Breach::GetMedals()},
            {"runs", Breach::GetRuns()},
            {"walls", Breach::WallsBroken()},
            {"gain", Breach::MedalsFor(Breach::WallsBroken())},
            {"bonus", Breach::Bonus()},
            {"bonusAfter", Breach::BonusFor(Breach::GetMedals() + Breach::MedalsFor(Breach::WallsBroken()))}};
}
