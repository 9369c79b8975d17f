/*
 * Turns the content list into checked records and compares each record's counter with its
 * threshold as time passes. A record counts as reached once the store has a key made of KEY_PREFIX
 * and its id, so the list itself holds no progress. Update leads to AwardNext, which writes that
 * key and pays; ReachedAt, ReachedCount and Describe only read it back. Changing an id in the
 * content therefore makes that achievement unreached again.
 */
#include "home/Achievements.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "economy/CurrencyController.h"
#include "home/Statistics.h"
#include "platform/ContentFile.h"
#include "platform/Scene.h"
#include "shell/Sound.h"
#include "shell/Toast.h"
#include "store/CPrefStore.h"
#include "store/Utils.h"

using Dravik::Utils;

std::vector<Achievement> Achievements::Load(const std::filesystem::path& file) {
    return FromContent(platform::ContentFile::Load(file));
}

std::vector<Achievement> Achievements::FromContent(const platform::ContentFile& content) {
    const auto entries = content.Root().Array("achievements");
    std::vector<Achievement> out;
    std::set<std::string> ids;
    for (size_t i = 0; i < entries.Size(); ++i) {
        const auto entry = entries.At(i);
        Achievement a;
        a.id = entry.String("id");
        a.name = entry.String("name");
        a.condition = entry.String("condition");
        a.stat = entry.String("stat");
        a.at = entry.Float("at");
        a.rubies = entry.Int("rubies");
        // insert reports false for an id already seen. Two records sharing an id would share one
        // store key, so reaching either would mark both.
        if (a.id.empty() || !ids.insert(a.id).second) entry.Fail("id", "must be given and be unique");
        if (a.name.empty()) entry.Fail("name", "must be given");
        // Value answers 0 for a name it does not know, so a misspelt counter would load but never
        // be reached. A new counter needs an entry in STATS and a branch in Value.
        if (std::find(std::begin(STATS), std::end(STATS), a.stat) == std::end(STATS))
            entry.Fail("stat", "must be one of the counters the game keeps");
        // Written as a negated comparison so that NaN fails too; infinity passes the first test
        // and is caught by the second.
        if (!(a.at > 0) || !std::isfinite(a.at)) entry.Fail("at", "must be above 0");
        if (a.rubies < 0) entry.Fail("rubies", "must not be negative");
        out.push_back(std::move(a));
    }
    return out;
}

double Achievements::Value(const std::string& stat) const {
    // Without a linked statistics object the stored figure is used instead of the one that object
    // reports.
    if (stat == "played") return statistics ? statistics->Played() : Statistics::Get(Statistics::PLAYED);
    if (stat == "walls") return Statistics::WallsBroken();
    if (stat == "merges") return Statistics::Get(Statistics::MERGES);
    if (stat == "bought") return Statistics::Get(Statistics::BOUGHT);
    if (stat == "sold") return Statistics::Get(Statistics::SOLD);
    if (stat == "videos") return Statistics::Get(Statistics::VIDEOS);
    if (stat == "rubiesEarned") return Statistics::Get(Statistics::RUBIES_EARNED);
    if (stat == "rubiesSpent") return Statistics::Get(Statistics::RUBIES_SPENT);
    if (stat == "bestCoins") return Statistics::Get(Statistics::BEST_COINS);
    if (stat == "weaponLevel") return Utils::GetUnlockedWeaponLevel();
    if (stat == "cells") return Utils::GetNumOfPlaces();
    if (stat == "playerLevel") return Utils::GetPlayerLevel();
    if (stat == "totalCoins") return CurrencyController::GetTotalEarning(CurrencyController::COIN);
    return 0;
}

std::optional<double> Achievements::ReachedAt(const Achievement& achievement) {
    const std::string key = KEY_PREFIX + achievement.id;
    if (!CPrefStore::HasKey(key)) return std::nullopt;
    // The key's presence is what marks the record reached: text that does not parse gives 0, not
    // an empty result, so the reward is not paid again.
    return CPrefStore::ParseDouble(CPrefStore::GetString(key)).value_or(0);
}

int Achievements::ReachedCount() const {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const Achievement& a) { return ReachedAt(a); }));
}

bool Achievements::AwardNext() {
    for (const Achievement& a : list) {
        // The threshold is inclusive: with at = 100, a counter of 99 is skipped and 100 is
        // awarded. List order decides which of several due records goes first.
        if (ReachedAt(a) || Value(a.stat) < a.at) continue;
        const double played = Value("played");
        // Kept before it is paid: the credit's write carries both.
        CPrefStore::SetString(KEY_PREFIX + a.id, CPrefStore::DoubleToText(played));
        if (a.rubies > 0)
            CurrencyController::CreditBalance(CurrencyController::RUBY, static_cast<float>(a.rubies));
        if (Sound::instance) Sound::instance->Play(Sound::Others::LevelUp, 1);
        if (Toast::instance) {
            Toast::instance->ShowMessage(
                "Achievement: " + a.name + (a.rubies > 0 ? " +" + std::to_string(a.rubies) + " rubies" : ""),
                2);
        }
        return true;
    }
    return false;
}

void Achievements::OnCreated() {
    GetScene().Dump().Add(*this, "achievements", [this] { return Describe(); });
}

void Achievements::Update(float dt) {
    sinceCheck_ += dt;
    if (sinceCheck_ < CHECK_INTERVAL) return;
    // The overshoot is dropped, not carried over, so one long frame causes a single check. Three
    // records due together are paid at three successive checks.
    sinceCheck_ = 0;
    if (Utils::IsGuideDone()) AwardNext();
}

nlohmann::json Achievements::Describe() const {
    nlohmann::json entries = nlohmann::json::array();
    for (const Achievement& a : list) {
        const auto at = ReachedAt(a);
        // reachedAt is null for an unreached record, which keeps it distinct from one reached at
        // 0.
        entries.push_back({{"id", a.id},
                           {"name", a.name},
                           {"rubies", a.rubies},
                           {"reachedAt", at ? nlohmann::json(*at) : nlohmann::json()}});
    }
    return {{"reached", ReachedCount()}, {"count", list.size()}, {"list", entries}};
}
