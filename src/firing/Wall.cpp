#include "firing/Wall.h"

#include <cmath>

#include "platform/ContentFile.h"

std::vector<Wall> Wall::LoadAll(const std::filesystem::path& file) {
    const platform::ContentFile content = platform::ContentFile::Load(file);
    const platform::ContentFile::Node walls = content.Root().Array("walls");
    if (walls.Size() == 0) walls.Fail("", "must list at least one wall");
    std::vector<Wall> out;
    out.reserve(walls.Size());
    for (size_t i = 0; i < walls.Size(); ++i) {
        const auto entry = walls.At(i);
        Wall wall;
        wall.health = entry.Float("health");
        // A wall of no health would break on every hit, levelling the player
        // up once per shot.
        if (!std::isfinite(wall.health) || wall.health <= 0) entry.Fail("health", "must be a number above 0");
        out.push_back(wall);
    }
    return out;
}
