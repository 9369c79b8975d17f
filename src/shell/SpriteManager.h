#pragma once
// The sprite catalogue: the art names of every weapon level and wall stage,
// reached through SpriteManager::Instance(). Weapon lists are indexed by
// weapon index (level - 1), the wall list by wall index, the cracks by stage - 1.
#include <string>
#include <vector>

#include "shell/SceneSingleton.h"

class SpriteManager : public SceneSingleton<SpriteManager> {
  public:
    SpriteManager() : SceneSingleton("sprites") {}

    std::vector<std::string> weaponSprites;        // a weapon's normal look
    std::vector<std::string> weaponSingleSprites;  // one weapon alone, for the merge reveal
    std::vector<std::string> weaponLockedSprites;  // a level not yet reached
    std::vector<std::string> shootingSprites;      // filled for completeness; the game does not read it
    std::vector<std::string> wallSprites;
    std::vector<std::string> wallHolesSprites;

    // Fills every list from the art naming scheme: weapon_01.., weapon_locked_01..,
    // wall_01.., wall_crack_1..
    void FillFromArt(int weaponLevels, int wallStages, int crackStages);

    static std::string WeaponArt(int weaponIndex);
    static std::string WeaponLockedArt(int weaponIndex);
    static std::string WallArt(int wallIndex);
    static std::string WallCrackArt(int crackIndex);
    // Walls past the end of the list take its last picture; empty with no walls.
    std::string GetWallSprite(int wallIndex) const;
};
