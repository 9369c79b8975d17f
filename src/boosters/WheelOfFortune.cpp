/*
 * Takes payment for spins, turns the wheel and pays the prizes. BuySpinWheel and WatchSpinWheel
 * both lead to SpinTheWheel, which draws an angle, works out the wedge from it and stores that
 * wedge as due before the turn starts. When the turn ends, its callback strikes the wedge off the
 * stored list and GetPrizes pays it; PayPrizesDue does the same for entries left from an earlier
 * run. Configure must come after OnCreated, because it puts marks on the wheel sprite, and before
 * PayPrizesDue, because stored wedges are checked against the wedge count.
 */
#include "boosters/WheelOfFortune.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "economy/CurrencyController.h"
#include "economy/PriceLook.h"
#include "economy/RewardPopup.h"
#include "platform/ContentFile.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "shell/Haptics.h"
#include "shell/HomeServices.h"
#include "shell/RewardedVideoButton.h"
#include "shell/Sound.h"
#include "shell/Toast.h"
#include "shell/UiButton.h"
#include "store/CPrefStore.h"
#include "store/Const.h"
#include "store/Utils.h"

using Dravik::Utils;
using platform::Color;
using platform::Vec2;

namespace {
constexpr float WHEEL_Y = 50;
constexpr float WHEEL_SIZE = 580;
constexpr float ICON_RADIUS = 122;
constexpr float CAPTION_RADIUS = 204;
constexpr float BUTTON_Y = -345;

// A wedge without a picture gives an empty string, not null: BuildWedgeMarks reads the first
// character to decide whether to create a sprite.
const char* MarkArt(WedgeTypes type) {
    switch (type) {
        case WedgeTypes::Currency:
            return "coin";
        case WedgeTypes::Speed:
            return "icon_speed";
        case WedgeTypes::Crate:
            return "crate_2";
        case WedgeTypes::None:
            return "";
    }
    return "";
}

// Compares with WheelWedge::TypeName, so the spelling in the content file, capitals included, has
// to match those names exactly. Fail throws, which is why no return follows it.
WedgeTypes ParseType(const platform::ContentFile::Node& wedge) {
    const std::string name = wedge.String("type");
    for (WedgeTypes t : {WedgeTypes::None, WedgeTypes::Currency, WedgeTypes::Speed, WedgeTypes::Crate}) {
        if (name == WheelWedge::TypeName(t)) return t;
    }
    wedge.Fail("type", "must be one of None, Currency, Speed, Crate");
}
}  // namespace

WheelOfFortune::WheelOfFortune() : BoosterPanel("wheel", "Wheel of Fortune") {}

void WheelOfFortune::OnCreated() {
    BoosterPanel::OnCreated();
    auto& scene = GetScene();
    panel = this;
    wheel = scene.Create<platform::Sprite>(this, "disc", "wheel", Vec2{WHEEL_SIZE, WHEEL_SIZE});
    wheel->localPosition = {0, WHEEL_Y, 0};
    pointer_ = scene.Create<platform::Sprite>(this, "pointer", "wheel_pointer", Vec2{96, 120});
    // With the constants above, y is 50 + 290 + 10 = 350, which puts the pointer's centre 10 above
    // the wheel's top edge at 340.
    pointer_->localPosition = {0, WHEEL_Y + WHEEL_SIZE / 2 + 10, 0};

    UiButton::Look spinLook;
    spinLook.icon = "ruby";
    spinLook.text = fmt::format("SPIN {}", Const::WHEEL_SPIN_COST);
    spinButton = scene.Create<UiButton>(this, "spin", Vec2{380, 140}, spinLook);
    spinButton->localPosition = {-205, BUTTON_Y, 0};
    spinButton->onClick.Add(*this, [this] { BuySpinWheel(); });
    // The label, this price look and the debit in BuySpinWheel use the same constant, so the price
    // shown and the price charged change together.
    scene.Create<PriceLook>(spinButton, CurrencyController::RUBY, static_cast<float>(Const::WHEEL_SPIN_COST));

    watchButton =
        scene.Create<RewardedVideoButton>(this, "watch", Vec2{380, 140}, AdRewardTypes::WheelOfFortune);
    watchButton->localPosition = {205, BUTTON_Y, 0};
    watchCountText = scene.Create<platform::Label>(this, "watches", "", 40.f, Color::Rgb(BODY_MUTED));
    watchCountText->localPosition = {205, BUTTON_Y - 108, 0};

    Layout();

    // Whatever still turns when the game closes has been paid for: pay it now.
    scene.ListenApp(*this, [this](platform::AppEvent event) {
        if (event == platform::AppEvent::Quit) GetScene().GetTweens().Finish(SPIN_TAG);
    });
    scene.Dump().Add(*this, "wheel", [this] {
        return nlohmann::json{{"watchCount", watchCount},
                              {"lastWedge", lastWedge_},
                              {"lastTarget", lastTarget_},
                              {"turning", turning_},
                              {"rotation", wheel ? wheel->localRotation : 0.f}};
    });
}

void WheelOfFortune::Configure(const platform::ContentFile& content) {
    const auto root = content.Root();
    const auto range = root.Array("rotationRange");
    if (range.Size() != 2) range.Fail("", "must hold two angles, [from, to)");
    rotationRange = {range.At(0).AsInt(), range.At(1).AsInt()};
    // A negative angle would give a negative remainder in CalculateAngle and so a wedge that
    // doesn't exist: -90 % 360 is -90, and -90 / 45 is -2.
    if (rotationRange.x < 0) range.At(0).Fail("", "must not be negative");
    if (rotationRange.y <= rotationRange.x) range.At(1).Fail("", "must be above the first angle");
    rotationDuration = root.Float("rotationDuration");
    if (rotationDuration <= 0) root.Fail("rotationDuration", "must be above 0");

    const auto wedges = root.Array("wedges");
    if (static_cast<int>(wedges.Size()) != WEDGE_COUNT) {
        wedges.Fail("", fmt::format("must list {} wedges, as the wheel's picture draws them", WEDGE_COUNT));
    }
    // Wedges are collected in a local list first, so a bad entry throws while the wheel still has
    // its previous wedges and marks.
    std::vector<WheelWedge> read;
    for (size_t i = 0; i < wedges.Size(); ++i) {
        const auto entry = wedges.At(i);
        WheelWedge wedge;
        wedge.wedgeType = ParseType(entry);
        wedge.quantity = entry.Int("quantity");
        if (wedge.quantity < 0) entry.Fail("quantity", "must not be negative");
        read.push_back(wedge);
    }
    wheelWedges = std::move(read);
    BuildWedgeMarks();
}

void WheelOfFortune::BuildWedgeMarks() {
    auto& scene = GetScene();
    for (platform::Object* old : wheel->Children()) scene.Destroy(old);
    // The labels were children of the wheel and have just been destroyed; keeping their pointers
    // would let RefreshCaptions write to dead objects.
    captions_.clear();
    const int count = static_cast<int>(wheelWedges.size());
    for (int i = 0; i < count; ++i) {
        // Wedge i spans [i, i + 1) wedge sizes clockwise from 12 o'clock.
        const float degrees = (static_cast<float>(i) + 0.5f) * static_cast<float>(circleAngle) / count;
        const float rad = degrees * std::numbers::pi_v<float> / 180.f;
        const WheelWedge& wedge = wheelWedges[static_cast<size_t>(i)];
        if (const char* art = MarkArt(wedge.wedgeType); *art) {
            auto* mark = scene.Create<platform::Sprite>(wheel, "mark", art, Vec2{74, 74});
            // Sine for x and cosine for y put 0 degrees at the top and count clockwise. Wedge 0 of
            // 8 has its middle at 22.5 degrees, so its icon lands at about (47, 113); wedge 2, at
            // 112.5 degrees, lands at about (113, -47).
            mark->localPosition = {ICON_RADIUS * std::sin(rad), ICON_RADIUS * std::cos(rad), 0};
            // Positive rotation runs counter-clockwise, so the minus sign leans the picture
            // clockwise with its wedge and its top points away from the centre.
            mark->localRotation = -degrees;
        }
        auto* caption = scene.Create<platform::Label>(wheel, "caption", "", 34.f, Color::Rgb(0xffffff));
        caption->bold = true;
        caption->localPosition = {CAPTION_RADIUS * std::sin(rad), CAPTION_RADIUS * std::cos(rad), 0};
        captions_.push_back(caption);
    }
    Layout();
    RefreshCaptions();
}

// Uses both the wheel and the pointer without a null check, so OnCreated calls it only after
// creating them. It runs again whenever BuildWedgeMarks has replaced the marks.
void WheelOfFortune::Layout() {
    FinishLayout();
    // The pointer is part of the frame, above the turning wheel and its marks.
    pointer_->drawOrder = wheel->drawOrder + 3;
}

void WheelOfFortune::RefreshCaptions() {
    // Checking both sizes makes this do nothing before Configure has run, when both lists are
    // empty, which matters because OnEnable calls it too.
    for (size_t i = 0; i < captions_.size() && i < wheelWedges.size(); ++i) {
        captions_[i]->text = wheelWedges[i].Caption();
    }
}

void WheelOfFortune::OnEnable() {
    // Coin prizes follow the buy button's weapon: show today's amounts.
    RefreshCaptions();
}

void WheelOfFortune::RequestClose() {
    if (HomeServices::instance) HomeServices::instance->CloseWheelOfFortune();
}

void WheelOfFortune::BuySpinWheel() {
    if (!Utils::IsGuideDone()) {
        Utils::SetWheelOfFortuneUnlock();
        onSpinInGuide.Raise();
    }
    if (Sound::instance) Sound::instance->Play(Sound::Others::Buy, 1);
    Haptics::Selection();
    // A balance equal to the cost is enough. The debit comes before the spin, so the prize is
    // recorded as due only once the rubies are taken.
    if (CurrencyController::GetBalance(CurrencyController::RUBY) >= Const::WHEEL_SPIN_COST) {
        CurrencyController::DebitBalance(CurrencyController::RUBY, Const::WHEEL_SPIN_COST);
        SpinTheWheel();
    } else if (Toast::instance) {
        Toast::instance->ShowMessage("Not enough rubies!", 2);
    }
}

void WheelOfFortune::WatchSpinWheel() {
    if (watchCount <= 0) {
        if (Toast::instance) Toast::instance->ShowMessage("Daily spin wheel ads depleted", 2);
        return;
    }
    // The video is counted and stored before the wheel turns, so closing the game during the turn
    // doesn't give it back.
    --watchCount;
    SetWatchCount();
    SpinTheWheel();
}

void WheelOfFortune::SpinTheWheel() {
    // CalculateAngle divides by the number of wedges, so a spin needs at least one.
    if (wheelWedges.empty()) return;
    // The distribution includes both its ends, hence the - 1 that keeps y exclusive. The default
    // range draws 1800 to 2159: five full turns plus 0 to 359 degrees, so with 8 wedges each one
    // owns 45 of the 360 angles and has the same chance.
    const int targetRotation =
        std::uniform_int_distribution<int>(rotationRange.x, rotationRange.y - 1)(random_);
    const int targetWedgeIndex = CalculateAngle(targetRotation);
    lastTarget_ = targetRotation;
    // A counter rather than a flag, since another spin can start before this one ends. The
    // completion callback takes it down again.
    ++turning_;
    // Written with the spin's payment, in the same action.
    std::vector<int> due = PrizesDue();
    // The same wedge may already be in the list from another spin; it is added again, because each
    // entry stands for one paid spin.
    due.push_back(targetWedgeIndex);
    SetPrizesDue(due);
    // The wheel may rest past a full turn; bring it back within one (it looks
    // the same) so every spin turns forward by the whole drawn range.
    wheel->localRotation = std::fmod(wheel->localRotation, static_cast<float>(circleAngle));
    const platform::Handle<WheelOfFortune> self(this);
    GetScene()
        .GetTweens()
        .Rotate(*wheel, static_cast<float>(targetRotation), rotationDuration)
        .SetEase(platform::Ease::OutQuart)
        .SetTag(SPIN_TAG)
        .OnComplete([self, targetWedgeIndex] {
            // If the panel is gone when the turn ends, nothing is struck off: the wedge stays in
            // the store and PayPrizesDue can still pay it later.
            if (!self) return;
            --self->turning_;
            // Stays open to the end of the callback, so it spans both striking off the entry and
            // paying the prize.
            CPrefStore::Action action;
            // Read again from the store instead of captured at the start, because other spins may
            // have added or removed entries during the turn.
            std::vector<int> due = self->PrizesDue();
            if (const auto it = std::find(due.begin(), due.end(), targetWedgeIndex); it != due.end()) {
                // Removes a single entry. With "3,3" stored, the first spin to finish leaves "3",
                // so the second prize is still owed.
                due.erase(it);
                self->SetPrizesDue(due);
            }
            self->GetPrizes(targetWedgeIndex);
        });
}

std::vector<int> WheelOfFortune::PrizesDue() const {
    std::vector<int> due;
    const std::string text = CPrefStore::GetString(PRIZES_DUE_KEY);
    const int wedges = static_cast<int>(wheelWedges.size());
    // Only a few spins can turn at once; a longer list is not ours.
    for (size_t at = 0; at < text.size() && due.size() < MAX_PRIZES_DUE;) {
        // Cuts the text at the commas. "3,5" gives 3 from positions 0 to 1 and 5 from 2 to 3, then
        // the start moves to 4 and the loop ends.
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        int wedge = -1;
        const auto [ptr, ec] = std::from_chars(text.data() + at, text.data() + end, wedge);
        // A piece counts only if it is a number from its first to its last character and names an
        // existing wedge. With 8 wedges, "3,x,9" yields just 3. Before Configure there are no
        // wedges, so every piece is dropped.
        if (ec == std::errc() && ptr == text.data() + end && wedge >= 0 && wedge < wedges)
            due.push_back(wedge);
        at = end + 1;
    }
    return due;
}

void WheelOfFortune::SetPrizesDue(const std::vector<int>& due) {
    // An empty list removes the key altogether, which lets PayPrizesDue return early on its HasKey
    // test.
    if (due.empty()) {
        CPrefStore::DeleteKey(PRIZES_DUE_KEY);
    } else {
        std::string text;
        for (int wedge : due) {
            if (!text.empty()) text.push_back(',');
            text.append(std::to_string(wedge));
        }
        CPrefStore::SetString(PRIZES_DUE_KEY, text);
    }
    CPrefStore::Save();
}

void WheelOfFortune::PayPrizesDue() {
    if (!CPrefStore::HasKey(PRIZES_DUE_KEY)) return;
    CPrefStore::Action action;
    const std::vector<int> due = PrizesDue();
    // The list is copied and cleared before anything is paid, so a second call finds no key and
    // doesn't pay the same spins again. Clearing also discards entries PrizesDue rejected, so the
    // wedges must be configured by now.
    SetPrizesDue({});
    for (int wedge : due) GetPrizes(wedge);
}

// Wedges are numbered clockwise and the wheel turns counter-clockwise, so the target angle within
// one turn is also the place on the wheel that stops under the pointer. With 8 wedges of 45
// degrees, 1935 % 360 = 135 and 135 / 45 = 3, so wedge 3 wins; 2159 leaves 359, and 359 / 45
// rounds down to 7.
int WheelOfFortune::CalculateAngle(int targetRotation) const {
    const int wedgeSize = circleAngle / static_cast<int>(wheelWedges.size());
    return static_cast<int>(
        std::floor(static_cast<float>(targetRotation % circleAngle) / static_cast<float>(wedgeSize)));
}

void WheelOfFortune::GetPrizes(int targetWedgeIndex) {
    // An index outside the list pays nothing and leaves the last wedge as it was.
    if (targetWedgeIndex < 0 || targetWedgeIndex >= static_cast<int>(wheelWedges.size())) return;
    lastWedge_ = targetWedgeIndex;
    const WheelWedge& wedge = wheelWedges[static_cast<size_t>(targetWedgeIndex)];
    wedge.CollectPrizes();
    // The prize itself, with its wedge's picture, over the panel: the counters
    // that change lie dimmed behind it.
    if (wedge.wedgeType != WedgeTypes::None)
        RewardPopup::Show(MarkArt(wedge.wedgeType), fmt::format("+{}", wedge.Caption()));
    if (Toast::instance) Toast::instance->ShowMessage("Prizes Earned!", 2);
    Haptics::Success();
    RefreshCaptions();
}

void WheelOfFortune::ResetWatchCount() {
    SetWatchCount(Const::WHEEL_WATCH_COUNT);
}

void WheelOfFortune::SetWatchCount(int count) {
    watchCount = count;
    SetWatchCount();
}

// Stores the count as well as showing it, so code that changes watchCount directly, as
// WatchSpinWheel does, must call this afterwards. The store is written even before the label
// exists.
void WheelOfFortune::SetWatchCount() {
    Utils::SetWheelWatchCount(watchCount);
    if (watchCountText) watchCountText->text = fmt::format("{}/{}", watchCount, Const::WHEEL_WATCH_COUNT);
}
