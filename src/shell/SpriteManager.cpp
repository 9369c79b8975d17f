/*
 * Turns zero-based indices into one-based art names, which FillFromArt stores in the lists and
 * GetWallSprite looks up with a clamped index.
 */
#include "shell/SpriteManager.h"

#include <fmt/format.h>

#include <algorithm>

std::string SpriteManager::WeaponArt(int weaponIndex) {
    // Two digits is a minimum width: index 8 gives weapon_09, index 99 gives weapon_100.
    return fmt::format("weapon_{:02}", weaponIndex + 1);
}

std::string SpriteManager::WeaponLockedArt(int weaponIndex) {
    return fmt::format("weapon_locked_{:02}", weaponIndex + 1);
}

std::string SpriteManager::WallArt(int wallIndex) {
    return fmt::format("wall_{:02}", wallIndex + 1);
}

std::string SpriteManager::WallCrackArt(int crackIndex) {
    return fmt::format("wall_crack_{}", crackIndex + 1);
}

void SpriteManager::FillFromArt(int weaponLevels, int wallStages, int crackStages) {
    // Clearing first makes a repeated call replace the names instead of appending duplicates.
    weaponSprites.clear();
    weaponSingleSprites.clear();
    weaponLockedSprites.clear();
    shootingSprites.clear();
    wallSprites.clear();
    wallHolesSprites.clear();
    for (int i = 0; i < weaponLevels; ++i) {
        weaponSprites.push_back(WeaponArt(i));
        weaponSingleSprites.push_back(WeaponArt(i));
        weaponLockedSprites.push_back(WeaponLockedArt(i));
        shootingSprites.push_back(WeaponArt(i));
    }
    for (int i = 0; i < wallStages; ++i) wallSprites.push_back(WallArt(i));
    for (int i = 0; i < crackStages; ++i) wallHolesSprites.push_back(WallCrackArt(i));
}

std::string SpriteManager::GetWallSprite(int wallIndex) const {
    // Without this return, last would be -1, an invalid upper bound for the clamp. With three
    // walls, index 7 gives wall_03 and -2 gives wall_01.
    if (wallSprites.empty()) return {};
    const auto last = static_cast<int>(wallSprites.size()) - 1;
    return wallSprites[static_cast<size_t>(std::clamp(wallIndex, 0, last))];
}
