#pragma once
// The breach: once the last wall of the content has fallen, the player may
// start over with a permanent gain. Medals are counted from the walls broken
// in the run (more for each wall past a threshold) and every medal adds a
// percentage to what every weapon earns and deals, in every run after.
//
// Only the progress of the run is reset; rubies, the guide, the switches,
// the daily counts and the statistics stay. The reset is made in memory and
// written by one Save(), so a kill at any moment leaves the old run or the
// new one on disk, never a mix.
#include <filesystem>
#include <string>

namespace platform {
class ContentFile;
}

// assets/content/breach.json.
struct BreachRules {
    int medalsPerWall = 1;
    int bonusWallsFrom = 40;  // walls past this one each pay bonusMedalsPerWall more
    int bonusMedalsPerWall = 2;
    float percentPerMedal = 3;  // on earnings and damage
    static BreachRules Load(const std::filesystem::path& file);
    static BreachRules FromContent(const platform::ContentFile& content);
};

class Breach {
  public:
    Breach() = delete;

    static inline BreachRules rules;

    static constexpr const char* MEDALS_KEY = "breach_medals";
    static constexpr const char* RUNS_KEY = "breach_runs";

    static int GetMedals();
    // Breaches made so far (0 in the first run).
    static int GetRuns();
    // What a breach after `wallsBroken` walls gains.
    static int MedalsFor(int wallsBroken);
    // The factor on every weapon's earnings and damage: 1 without medals.
    static float Bonus();
    static float BonusFor(int medals);
    // Bonus() as the home scene read it when it was built: every weapon of
    // the run is made with it (a breach builds the scene anew).
    static inline float weaponBonus = 1;
    // Whether the last of `wallCount` walls has fallen at this wall level.
    static bool IsOpen(int wallLevel, int wallCount) { return wallCount > 0 && wallLevel >= wallCount; }

    // Sets every key of the new run in memory and writes them in one Save().
    // The caller holds the old run's writers off first (the board record).
    static void Start(int weaponLevels);
};
