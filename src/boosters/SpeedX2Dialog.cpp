/*
 * Sells a timed firing boost for rubies or watched videos and shows how much of it is left. The
 * state behind it is one stored end time under ACTION, not a running countdown. Buying, watching
 * and earning all reach AddTime, which moves that end time, while Remaining reads it back for the
 * label, the bar and the state dump. The number of videos left is separate: it lives in watchCount
 * and is written to the store by SetWatchCount.
 */
#include "boosters/SpeedX2Dialog.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "economy/CurrencyController.h"
#include "economy/PriceLook.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "shell/Haptics.h"
#include "shell/HomeServices.h"
#include "shell/RewardedVideoButton.h"
#include "shell/Sound.h"
#include "shell/Toast.h"
#include "shell/UiButton.h"
#include "store/CUtils.h"
#include "store/Const.h"
#include "store/Utils.h"

using Dravik::Utils;
using platform::Color;
using platform::Vec2;

namespace {
constexpr float BAR_Y = -60;
constexpr float BUTTON_Y = -280;
}  // namespace

SpeedX2Dialog::SpeedX2Dialog() : BoosterPanel("speed", "Speed Boost") {}

void SpeedX2Dialog::OnCreated() {
    BoosterPanel::OnCreated();
    auto& scene = GetScene();
    auto* icon = scene.Create<platform::Sprite>(this, "icon", "icon_speed", Vec2{210, 210});
    icon->localPosition = {0, 290, 0};
    auto* pitch = scene.Create<platform::Label>(this, "pitch", "All weapons fire <b>twice</b> as fast", 44.f,
                                                Color::Rgb(BODY_TEXT));
    pitch->localPosition = {0, 150, 0};

    timer = scene.Create<platform::Label>(this, "time", "00:00", 96.f, Color::Rgb(0xe8770e));
    timer->bold = true;
    timer->localPosition = {0, 45, 0};
    // The track is 12 larger than the bar in both directions, which leaves a border of 6 on each
    // side.
    auto* track =
        scene.Create<platform::Shape>(this, "bar", platform::Shape::Form::RoundedRect,
                                      Vec2{BAR_WIDTH + 12, BAR_HEIGHT + 12}, Color::Rgb(BODY_TEXT), 20.f);
    track->localPosition = {0, BAR_Y, 0};
    progress = scene.Create<platform::Shape>(this, "progress", platform::Shape::Form::Rect,
                                             Vec2{0, BAR_HEIGHT}, Color::Rgb(0x49d3ff));
    // Starts with no width, centred on the track's left end; UpdateTime widens it and moves its
    // centre along.
    progress->localPosition = {-BAR_WIDTH / 2, BAR_Y, 0};

    UiButton::Look buyLook;
    buyLook.icon = "ruby";
    buyLook.text = std::to_string(Const::SPEED_BOOST_COST);
    buyButton = scene.Create<UiButton>(this, "buy", Vec2{360, 140}, buyLook);
    buyButton->localPosition = {-200, BUTTON_Y, 0};
    buyButton->onClick.Add(*this, [this] { BuySpeedX2(); });
    scene.Create<PriceLook>(buyButton, CurrencyController::RUBY, static_cast<float>(Const::SPEED_BOOST_COST));

    watchButton = scene.Create<RewardedVideoButton>(this, "watch", Vec2{360, 140}, AdRewardTypes::Speed);
    watchButton->localPosition = {200, BUTTON_Y, 0};
    watchCountText = scene.Create<platform::Label>(this, "watches", "", 40.f, Color::Rgb(BODY_MUTED));
    watchCountText->localPosition = {200, BUTTON_Y - 110, 0};
    auto* hint =
        scene.Create<platform::Label>(this, "hint", "Boost time adds up", 36.f, Color::Rgb(BODY_MUTED));
    hint->localPosition = {-200, BUTTON_Y - 110, 0};

    FinishLayout();
    GetScene().Dump().Add(*this, "speedBoost", [this] {
        return nlohmann::json{
            {"end", CUtils::GetActionTime(ACTION)}, {"remaining", Remaining()},
            {"running", Utils::IsSpeedX2()},        {"watchCount", watchCount},
            {"timer", timer ? timer->text : ""},    {"bar", progress ? progress->size.x : 0.f}};
    });
}

int SpeedX2Dialog::Duration() {
    // The fallback of 120 seconds serves when there are no home services.
    return HomeServices::instance ? HomeServices::instance->speedX2Duration : 120;
}

float SpeedX2Dialog::Remaining() {
    const double end = CUtils::GetActionTime(ACTION);
    // The subtraction is done in double and only the small difference becomes a float, since a
    // large clock value held in a float could lose whole seconds. An end time already past gives
    // 0.
    return std::max(0.f, static_cast<float>(end - CUtils::GetCurrentTime()));
}

std::string SpeedX2Dialog::FormatTime(float seconds) {
    // Rounds down, so 125.7 seconds becomes 125 and reads 02:05, and the last fraction of a second
    // reads 00:00.
    const long whole = static_cast<long>(std::floor(std::max(0.f, seconds)));
    return fmt::format("{:02}:{:02}", (whole / 60) % 60, whole % 60);
}

void SpeedX2Dialog::ShowDialog() {
    UpdateTime();
}

void SpeedX2Dialog::FixedUpdate(float) {
    // Reads the stored end time again at each step instead of subtracting the step's length, so
    // the display cannot drift from the clock.
    UpdateTime();
}

void SpeedX2Dialog::RequestClose() {
    if (HomeServices::instance) HomeServices::instance->CloseSpeedUp();
}

void SpeedX2Dialog::BuySpeedX2() {
    // A second boost is no step of the guide and leaves its hint on screen.
    if (!Utils::IsGuideDone() && !Utils::GetSpeedUpUnlock()) {
        Utils::SetSpeedUpUnlock();
        onFirstBoost.Raise();
    }
    if (Sound::instance) Sound::instance->Play(Sound::Others::Buy, 1);
    Haptics::Selection();
    // A balance exactly equal to the cost is enough. With less, neither the rubies nor the end
    // time change and only the message appears.
    if (CurrencyController::GetBalance(CurrencyController::RUBY) >= Const::SPEED_BOOST_COST) {
        CurrencyController::DebitBalance(CurrencyController::RUBY, Const::SPEED_BOOST_COST);
        ActivateSpeedX2();
    } else if (Toast::instance) {
        Toast::instance->ShowMessage("Not enough rubies!", 2);
    }
}

void SpeedX2Dialog::WatchSpeedX2() {
    // With no videos left, no time is added and the count stays as it is, so it cannot go below
    // zero here.
    if (watchCount <= 0) {
        if (Toast::instance) Toast::instance->ShowMessage("Daily boost ads depleted", 2);
        return;
    }
    // The lowered count is stored and shown before the time is added.
    --watchCount;
    SetWatchCount();
    ActivateSpeedX2();
}

void SpeedX2Dialog::EarnSpeedX2(int duration) {
    // Adds the caller's own number of seconds, and touches neither the rubies nor the watch count.
    AddTime(duration);
}

void SpeedX2Dialog::ActivateSpeedX2() {
    AddTime(Duration());
}

void SpeedX2Dialog::AddTime(int duration) {
    // What is left stacks; a boost that ran out starts afresh from now.
    const double now = CUtils::GetCurrentTime();
    const float remaining = std::max(0.f, static_cast<float>(CUtils::GetActionTime(ACTION) - now));
    // With now at 1000, an end of 1030 and a duration of 120, the new end is 1150. Had the old end
    // been 900, the remainder would count as 0 and the new end would be 1120.
    CUtils::SetActionTime(ACTION, now + (static_cast<double>(remaining) + duration));
    UpdateTime();
}

void SpeedX2Dialog::ResetWatchCount() {
    SetWatchCount(Const::SPEED_WATCH_COUNT);
}

void SpeedX2Dialog::SetWatchCount(int count) {
    watchCount = count;
    SetWatchCount();
}

void SpeedX2Dialog::SetWatchCount() {
    Utils::SetSpeedWatchCount(watchCount);
    // The label exists only after OnCreated; the count is stored either way.
    if (watchCountText) watchCountText->text = fmt::format("{}/{}", watchCount, Const::SPEED_WATCH_COUNT);
}

void SpeedX2Dialog::UpdateTime() {
    const float remaining = Remaining();
    if (timer) timer->text = FormatTime(remaining);
    if (progress) {
        const float full = static_cast<float>(FULL_BAR_ACTIVATIONS * Duration());
        // The bar stays full once the time left reaches FULL_BAR_ACTIVATIONS durations, while the
        // label goes on showing the time itself. A duration of zero skips the division and shows a
        // full bar.
        const float f = full > 0 ? std::min(1.f, remaining / full) : 1.f;
        progress->size = {BAR_WIDTH * f, BAR_HEIGHT};
        // The shape is placed by its centre, so the centre shifts by half the width to hold the
        // left edge still. At f = 0.5 it lies at -BAR_WIDTH / 4, with the left edge still at
        // -BAR_WIDTH / 2.
        progress->localPosition.x = -BAR_WIDTH / 2 + BAR_WIDTH * f / 2;
    }
}
