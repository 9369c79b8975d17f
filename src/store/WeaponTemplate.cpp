/*
 * Builds the weapon table from the content's "levels" array, checking each entry as it is read.
 * LoadAll only opens the file and hands it to FromContent, which does the work and can also take
 * content loaded elsewhere.
 */
#include "store/WeaponTemplate.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/ContentFile.h"

std::vector<WeaponTemplate> WeaponTemplate::LoadAll(const std::filesystem::path& file) {
    return FromContent(platform::ContentFile::Load(file));
}

std::vector<WeaponTemplate> WeaponTemplate::FromContent(const platform::ContentFile& content) {
    const platform::ContentFile::Node levels = content.Root().Array("levels");
    if (levels.Size() == 0) levels.Fail("", "must list at least one weapon level");
    std::vector<WeaponTemplate> out;
    for (size_t i = 0; i < levels.Size(); ++i) {
        const auto entry = levels.At(i);
        WeaponTemplate t;
        // The level comes from the position in the array, so reordering entries renumbers the
        // weapons.
        t.level = static_cast<int>(i) + 1;
        t.damage = entry.Float("damage");
        t.speed = entry.Float("speed");
        t.maxDurability = entry.Int("maxDurability");
        t.earnings = entry.Float("earnings");
        t.isBroken = entry.Bool("isBroken");
        // Leaving the price out keeps 0, which selects the built-in rule; a written 0 is refused.
        if (entry.Has("price")) {
            t.price = entry.Float("price");
            if (!std::isfinite(t.price) || t.price <= 0) entry.Fail("price", "must be a number above 0");
        }
        if (t.speed <= 0) entry.Fail("speed", "must be above 0");
        if (t.maxDurability <= 0) entry.Fail("maxDurability", "must be above 0");
        if (t.damage < 0) entry.Fail("damage", "must not be negative");
        if (t.earnings < 0) entry.Fail("earnings", "must not be negative");
        // Pads to two digits: level 7 gives weapon_07, level 12 weapon_12.
        t.art = fmt::format("weapon_{:02}", t.level);
        t.lockedArt = fmt::format("weapon_locked_{:02}", t.level);
        out.push_back(t);
    }
    return out;
}
