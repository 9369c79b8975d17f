#pragma once
// One wall level: how much health a wall of that level has and what it looks
// like. The list of them comes from assets/content/walls.json; the wall
// manager walks it one broken wall at a time.
#include <filesystem>
#include <string>
#include <vector>

struct Wall {
    float health = 1;   // full health of a wall of this level
    std::string image;  // its picture; filled from the sprite catalogue when the wall starts

    // The whole list, first wall first. Throws platform::ContentFile::Error
    // naming the file and the field when an entry is wrong or missing.
    static std::vector<Wall> LoadAll(const std::filesystem::path& file);
};
