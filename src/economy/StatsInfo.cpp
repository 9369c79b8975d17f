/*
 * Shows the player's best weapon, income, total earnings and medals. OnCreated lays out the page
 * with its figures still blank, and UpdateInfo, which needs those labels, fills them in. After
 * that FixedUpdate rewrites only the income, and only when the speed boost starts or ends; the
 * other figures wait for the next UpdateInfo.
 */
#include "economy/StatsInfo.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "economy/CurrencyController.h"
#include "economy/TrimNumberText.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "shell/HomeServices.h"
#include "store/Breach.h"
#include "store/CPrefStore.h"
#include "store/Utils.h"

using Dravik::Utils;
using platform::Color;
using platform::Vec2;

void StatsInfo::OnCreated() {
    auto& scene = GetScene();
    const auto caption = [&](const char* name, const char* text, float y) {
        auto* label = scene.Create<platform::Label>(this, name, text, 40.f, Color::Rgb(0xb8c4d8));
        label->localPosition = {0, y, 0};
    };
    auto* glow = scene.Create<platform::Sprite>(this, "glow", "spark", Vec2{420, 420});
    glow->localPosition = {0, 400, 0};
    glow->color = Color::Rgb(0xffd54a, 0.35f);
    unlockedWeapon = scene.Create<platform::Sprite>(this, "weapon", "", Vec2{330, 330});
    unlockedWeapon->localPosition = {0, 400, 0};
    caption("weapon-caption", "Best weapon so far", 170);
    levelTxt = scene.Create<platform::Label>(this, "level", "", 76.f, Color::Rgb(0xffe27a));
    levelTxt->localPosition = {0, 20, 0};
    levelTxt->bold = true;
    caption("eps-caption", "Coins per second", -170);
    earningPerSecondTxt = scene.Create<TrimNumberText>(this, "eps", 84.f, Color::Rgb(0xffffff));
    earningPerSecondTxt->localPosition = {0, -260, 0};
    earningPerSecondTxt->bold = true;
    caption("total-caption", "Coins earned in total", -440);
    totalEarningTxt = scene.Create<TrimNumberText>(this, "total", 84.f, Color::Rgb(0xffffff));
    totalEarningTxt->localPosition = {0, -530, 0};
    totalEarningTxt->bold = true;
    medalsTxt = scene.Create<platform::Label>(this, "medals", "", 40.f, Color::Rgb(0xffe27a));
    medalsTxt->localPosition = {0, -650, 0};
}

// Multiplies the home screen's raw income by the socket multiplier and the boost: 100 a second
// with a multiplier of 1.5 and the boost on gives 300. Without the home services the result is 0.
float StatsInfo::EarningPerSecond() {
    HomeServices* home = HomeServices::instance;
    const float raw = home ? home->EarningPerSec() : 0.f;
    const float boost = Utils::IsSpeedX2() ? 2.f : 1.f;
    return boost * Utils::SocketMultiplier() * raw;
}

void StatsInfo::UpdateInfo() {
    const HomeServices* home = HomeServices::instance;
    // Zero-based index into the templates: a stored level of 5 gives 4, and the label below adds
    // the one back. An index outside the list leaves the picture as it was.
    const int best = Utils::GetUnlockedWeaponLevel() - 1;
    if (home && best >= 0 && best < static_cast<int>(home->weaponTemplates.size())) {
        unlockedWeapon->art = home->weaponTemplates[static_cast<size_t>(best)].art;
    }
    // Under "Best weapon so far": the level of that weapon, not of the wall.
    levelTxt->text = "Level " + std::to_string(best + 1);
    // The total goes in as plain digits and the label shortens it: 1234567 reads 1.2M in the
    // suffix notation.
    totalEarningTxt->SetText(
        CPrefStore::DoubleToText(CurrencyController::GetExactTotalEarning(CurrencyController::COIN)));
    const int medals = Breach::GetMedals();
    // Rounded, not cut off: a bonus factor of 1.15 is slightly less than that as a float, and
    // truncation would show 14 % instead of 15.
    medalsTxt->text = medals > 0 ? fmt::format("{} medals: earnings and damage +{} %", medals,
                                               std::lround((Breach::BonusFor(medals) - 1.f) * 100.f))
                                 : "";
    WriteEarningPerSecond();
}

void StatsInfo::WriteEarningPerSecond() {
    // Remembered together with the figure, so that FixedUpdate compares against the boost state
    // the shown number was written for.
    hasSpeedX2 = Utils::IsSpeedX2();
    earningPerSecondTxt->SetText(CPrefStore::FloatToText(EarningPerSecond()));
}

void StatsInfo::FixedUpdate(float) {
    // Comparing the flag first spares recomputing the income and formatting the text on every
    // fixed step.
    if (Utils::IsSpeedX2() != hasSpeedX2) WriteEarningPerSecond();
}
