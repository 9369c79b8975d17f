#pragma once
// One weapon level as assets/content/weapons.json describes it: what a weapon
// of this level deals, how fast it fires, how long it lasts and what it earns.
// Weapon pieces are made from these (level = index + 1).
#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class ContentFile;
}

struct WeaponTemplate {
    int level = 1;
    float damage = 1;
    float speed = 1;  // seconds between shots
    int maxDurability = 10;
    float earnings = 1;
    bool isBroken = false;
    float price = 0;        // coin price before the level was ever bought; 0: the built-in rule
    std::string art;        // the weapon's picture (weapon_NN)
    std::string lockedArt;  // its not-yet-revealed silhouette (weapon_locked_NN)

    // The whole table, in level order. Throws platform::ContentFile::Error
    // naming the file and the field when an entry is wrong or missing.
    static std::vector<WeaponTemplate> LoadAll(const std::filesystem::path& file);
    static std::vector<WeaponTemplate> FromContent(const platform::ContentFile& content);
};
