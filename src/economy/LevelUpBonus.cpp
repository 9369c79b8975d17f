/*
 * Offers and pays the bonus of each new level. Levels wait as a comma-separated list in the store;
 * ShowLevelUpBonus picks the bonus for one of them and fills the panel, and ClaimClick strikes
 * that level off the list, pays and closes. The two share type, value and shownLevel_: the offer
 * sets them, the claim pays from them, and a zero shownLevel_ means there is nothing to claim.
 */
#include "economy/LevelUpBonus.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "economy/CurrencyController.h"
#include "economy/TrimNumberText.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "shell/Haptics.h"
#include "shell/HomeServices.h"
#include "shell/Sound.h"
#include "store/CPrefStore.h"
#include "store/StoredRanges.h"
#include "store/Utils.h"

using Dravik::Utils;
using platform::Color;
using platform::Vec2;

namespace {

constexpr float ITEMS_Y = -110;
constexpr float ITEM_ICON = 150;

}  // namespace

LevelUpBonus::LevelUpBonus() : HomePanel("bonus", {880, 1120}, "LEVEL UP!", DRAW_ORDER) {}

void LevelUpBonus::Build() {
    auto& scene = GetScene();
    auto* star = scene.Create<platform::Sprite>(card, "star", "icon_star", Vec2{280, 280});
    star->localPosition = {0, 270, 0};
    levelTxt = AddLabel(card, "level", "", 100, {0, 262, 0}, 0x3a2a00);
    levelTxt->bold = true;
    AddLabel(card, "wall-caption", "You broke through to wall", 40, {0, 90, 0}, MutedColor());
    healthLevelText = AddLabel(card, "wall-level", "", 60, {0, 30, 0}, AccentColor());
    healthLevelText->bold = true;

    // The reward pictures stand in a row whose local x = 90 is the card's
    // middle: a cell alone sits there, a cell beside the rubies at 180.
    auto* items = scene.Create<platform::Object>(card, "items");
    items->localPosition = {-90, ITEMS_Y, 0};
    // Hands back the root, so that the amount hung below it is shown, hidden and moved together
    // with its picture.
    const auto item = [&](const char* name, const char* art, float x) {
        auto* root = scene.Create<platform::Object>(items, name);
        root->localPosition = {x, 0, 0};
        scene.Create<platform::Sprite>(root, "icon", art, Vec2{ITEM_ICON, ITEM_ICON});
        return root;
    };
    rubyItem = item("ruby-item", "ruby", 0);
    rubyTxt = scene.Create<TrimNumberText>(rubyItem, "amount", 56.f, Color::Rgb(TextColor()));
    rubyTxt->localPosition = {0, -115, 0};
    rubyTxt->bold = true;
    coinItem = item("coin-item", "coin", PLACE_ALONE_X);
    coinTxt = scene.Create<TrimNumberText>(coinItem, "amount", 56.f, Color::Rgb(TextColor()));
    coinTxt->localPosition = {0, -115, 0};
    coinTxt->bold = true;
    placeItem = item("place-item", "cell", PLACE_ALONE_X);
    AddLabel(placeItem, "amount", "<b>+1 cell</b>", 48, {0, -115, 0}, TextColor());

    UiButton::Look claim;
    claim.text = "CLAIM";
    AddButton(card, "claim", {440, 130}, claim, {0, -410, 0}, [this] { ClaimClick(); });
}

std::pair<BonusType, float> LevelUpBonus::BonusFor(int newLevel) {
    // Level 2 reads entry 0 and level 5 reads entry 3; a level below 2 falls on entry 0 as well,
    // never on a negative index.
    const int entry = std::max(0, newLevel - 2);
    if (entry < static_cast<int>(Const::LEVEL_BONUS.size())) {
        return {Const::LEVEL_BONUS[static_cast<size_t>(entry)],
                Const::LEVEL_BONUS_VALUE[static_cast<size_t>(entry)]};
    }
    // Applies only past the end of the table. An odd level 101 would pay 202 rubies, an even level
    // 100 would pay 100 * 10000 - 50000 = 950000 coins.
    if (newLevel % 2 != 0) return {BonusType::Ruby, 2.f * static_cast<float>(newLevel)};
    // Whole-number arithmetic, wide enough for any level a save can hold.
    return {BonusType::Coin, static_cast<float>(static_cast<int64_t>(newLevel) * 10000 - 50000)};
}

const char* LevelUpBonus::TypeName(BonusType type) {
    switch (type) {
        case BonusType::Coin:
            return "Coin";
        case BonusType::Ruby:
            return "Ruby";
        case BonusType::Place:
            return "Place";
        case BonusType::Place_Ruby:
            return "Place_Ruby";
    }
    // Reached only by a value that has no case above.
    return "Coin";
}

void LevelUpBonus::ShowLevelUpBonus(int newLevel) {
    if (Sound::instance) Sound::instance->Play(Sound::Others::LevelUp, 1);
    Haptics::Success();
    shownLevel_ = newLevel;
    // Kept in the fields until the claim, so what is paid is what was shown here.
    std::tie(type, value) = BonusFor(newLevel);

    // Both counters get the same text, since at most one of the two items is switched on below.
    // For a cell with rubies the value counts the rubies.
    const std::string amount = CPrefStore::FloatToText(value);
    if (coinTxt) coinTxt->SetText(amount);
    if (rubyTxt) rubyTxt->SetText(amount);
    if (levelTxt) levelTxt->text = std::to_string(newLevel);
    if (healthLevelText) healthLevelText->text = std::to_string(newLevel);

    const bool place = type == BonusType::Place || type == BonusType::Place_Ruby;
    const bool ruby = type == BonusType::Ruby || type == BonusType::Place_Ruby;
    if (placeItem) {
        placeItem->SetActive(place);
        // With the row starting at -90, a cell alone lands on 0, the card's middle; beside rubies
        // it lands on 90 and the rubies on -90.
        placeItem->localPosition = {type == BonusType::Place ? PLACE_ALONE_X : PLACE_SHARED_X, 0, 0};
    }
    if (coinItem) coinItem->SetActive(type == BonusType::Coin);
    if (rubyItem) {
        rubyItem->SetActive(ruby);
        // Alone, the rubies take the middle too.
        rubyItem->localPosition = {type == BonusType::Ruby ? PLACE_ALONE_X : 0.f, 0, 0};
    }
}

// Runs for the button and for the back key alike, so leaving the panel with that key also pays.
// The order matters: the offer is closed first, then the list is shortened, then the bonus is
// paid.
void LevelUpBonus::ClaimClick() {
    if (!IsActive() || shownLevel_ == 0) return;  // one claim per offer
    HomeServices* home = HomeServices::instance;
    if (!Utils::IsGuideDone()) {
        onClaimInGuide.Raise();
    }
    Haptics::Selection();
    // Copied because the field is zeroed before the payment; a second tap, or a listener that
    // calls back into this method, then stops at the first check.
    const int level = shownLevel_;
    shownLevel_ = 0;
    // Off the list before anything is paid: the payment's write to disk then
    // carries both, so a bonus is never paid twice nor lost.
    RemovePending(level);
    // A board already as large as the schedule makes it (only a save made
    // by hand can be) takes no further cell.
    const bool roomForACell = Utils::GetNumOfPlaces() < StoredRanges::MaxPlaces();
    // On a full board a plain cell bonus adds nothing, while a cell with rubies still pays its
    // rubies below.
    if ((type == BonusType::Place || type == BonusType::Place_Ruby) && roomForACell) {
        onPlaceWon.Raise();
        Utils::SetNumOfPlaces(Utils::GetNumOfPlaces() + 1);
    }
    if (type == BonusType::Ruby || type == BonusType::Place_Ruby) {
        // This credit ends in a write to disk, which is why the cell of a combined bonus needs no
        // Save of its own.
        CurrencyController::CreditBalance(CurrencyController::RUBY, value);
    }
    if (type == BonusType::Coin) CurrencyController::CreditBalance(CurrencyController::COIN, value);
    if (type == BonusType::Place) CPrefStore::Save();  // nothing was credited, so nothing wrote the cell yet
    if (home) {
        home->CloseBonus();
    } else {
        SetActive(false);
    }
}

// Reads the stored list tolerantly: a bad entry costs only itself. "5,x,7" gives 5 and 7 with one
// warning, and the order of the entries is kept.
std::vector<int> LevelUpBonus::Pending() {
    std::vector<int> levels;
    const std::string text = CPrefStore::GetString(PENDING_KEY);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        int level = 0;
        // The parse must end exactly at the comma, so "7b" is dropped rather than read as 7.
        const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, level);
        // Walls are only ever raised one at a time: a list past what any
        // play leaves, or a level past the highest wall, is not ours.
        if (ec == std::errc() && ptr == text.data() + end && level > 0 &&
            level <= StoredRanges::MAX_WALL_LEVEL + 1 && levels.size() < MAX_PENDING) {
            levels.push_back(level);
        } else {
            platform::Log::Warn("pending level bonus \"{}\" is not a level; it is dropped",
                                text.substr(start, end - start));
        }
        // Steps over the comma. After the last entry end equals the text's size, so start moves
        // past it and the loop stops.
        start = end + 1;
    }
    return levels;
}

void LevelUpBonus::StorePending(const std::vector<int>& levels) {
    if (levels.empty()) {
        CPrefStore::DeleteKey(PENDING_KEY);
        return;
    }
    CPrefStore::SetString(PENDING_KEY, fmt::format("{}", fmt::join(levels, ",")));
}

// Reads the whole list and writes it back, so entries that Pending refuses vanish from the store
// here. A level already listed is added again. Save is not called, neither here nor in
// StorePending.
void LevelUpBonus::AddPending(int level) {
    auto levels = Pending();
    levels.push_back(level);
    StorePending(levels);
}

void LevelUpBonus::RemovePending(int level) {
    auto levels = Pending();
    // Takes off a single entry, so a level listed twice is still owed once more. A level not on
    // the list changes nothing.
    if (const auto it = std::find(levels.begin(), levels.end(), level); it != levels.end()) levels.erase(it);
    StorePending(levels);
}

nlohmann::json LevelUpBonus::Describe() const {
    nlohmann::json out = {{"shown", IsActive() && shownLevel_ != 0}, {"pending", Pending()}};
    // After a claim type and value still hold the last bonus, so they are reported only while an
    // offer is open.
    if (IsActive() && shownLevel_ != 0) {
        out["level"] = shownLevel_;
        out["type"] = TypeName(type);
        out["value"] = value;
    }
    return out;
}
