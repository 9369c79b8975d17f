#pragma once
// The achievements: a list from assets/content/achievements.json, each with a
// name, a condition (one counter reaching a figure), a reward in rubies and,
// once reached, the time played at that moment. Checked every few seconds
// after the guide (whose own gifts stay what they are); one reached is paid,
// kept and told in a toast, one at a time so every toast is seen.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Object.h"

namespace platform {
class ContentFile;
}
class Statistics;

struct Achievement {
    std::string id;
    std::string name;
    std::string condition;  // what the player reads: "Merge 100 pairs"
    std::string stat;       // the counter it watches (Achievements::STATS)
    double at = 0;          // reached when the counter is at least this
    int rubies = 0;
};

class Achievements : public platform::Object {
  public:
    static constexpr double CHECK_INTERVAL = 3.0;  // longer than a toast is shown, so none waits
    static constexpr const char* KEY_PREFIX = "achievement_";
    // The counters a condition can watch.
    static constexpr const char* STATS[] = {
        "played",      "walls",     "merges",      "bought", "sold",        "videos",    "rubiesEarned",
        "rubiesSpent", "bestCoins", "weaponLevel", "cells",  "playerLevel", "totalCoins"};

    Achievements() : Object("achievements") {}

    // Throws platform::ContentFile::Error naming the file and the field.
    static std::vector<Achievement> Load(const std::filesystem::path& file);
    static std::vector<Achievement> FromContent(const platform::ContentFile& content);

    std::vector<Achievement> list;
    platform::Handle<Statistics> statistics;

    // The counter's value now.
    double Value(const std::string& stat) const;
    // The time played when it was reached, if it was.
    static std::optional<double> ReachedAt(const Achievement& achievement);
    int ReachedCount() const;
    // Pays and keeps the first achievement due; true when there was one.
    bool AwardNext();

    nlohmann::json Describe() const;

    void OnCreated() override;
    void Update(float dt) override;

  private:
    double sinceCheck_ = 0;
};
