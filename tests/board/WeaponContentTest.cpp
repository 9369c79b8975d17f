/*
 * Checks the shipped weapon table and the loader that reads it. The first test walks the real file
 * in order and compares each level with the one before it, so a bad edit to the balance shows up
 * with its level number. The second ties the starting coins to the weapon price, and the last
 * feeds small broken texts to the parser and reads the error messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "economy/CurrencyController.h"
#include "platform/ContentFile.h"
#include "store/Utils.h"
#include "store/WeaponTemplate.h"

namespace {

const std::string FILE_PATH = std::string(BL_SOURCE_ASSETS) + "/content/weapons.json";

TEST(WeaponContent, EveryLevelHasItsOwnArtAndIsStrongerThanTheOneBelow) {
    const auto levels = WeaponTemplate::LoadAll(FILE_PATH);
    // Without this stop an empty table would pass, as the loop below would have nothing to
    // compare.
    ASSERT_GE(levels.size(), 30u);
    for (size_t i = 0; i < levels.size(); ++i) {
        const WeaponTemplate& w = levels[i];
        // Levels count from 1 and follow the order of the file, so the entry at index 4 must say
        // level 5.
        EXPECT_EQ(w.level, static_cast<int>(i) + 1);
        EXPECT_TRUE(std::filesystem::exists(std::string(BL_SOURCE_ASSETS) + "/art/" + w.art + ".svg"))
            << w.art;
        if (i == 0) continue;
        const WeaponTemplate& below = levels[i - 1];
        // Damage is compared per unit of speed, so a level may have lower damage as long as its
        // speed value falls by more. With 10 / 2 below, 9 / 1.5 passes because 6 is more than 5.
        EXPECT_GT(w.damage / w.speed, below.damage / below.speed) << "level " << w.level;
        // Two weapons make one: the one must earn more than the two did.
        EXPECT_GT(w.earnings / w.speed, 2 * below.earnings / below.speed) << "level " << w.level;
        EXPECT_GE(w.maxDurability, below.maxDurability) << "level " << w.level;
    }
}

TEST(WeaponContent, TheStartingCoinsBuyTwoWeaponsToMerge) {
    // The first two purchases, at the default price of index 0 and the lowest
    // price rise the configuration could plausibly use.
    const float first = Dravik::Utils::BASE_PRICE;
    // The second weapon is taken to cost half as much again, so the coins must cover 2.5 times the
    // base price: 250 for a base price of 100.
    EXPECT_GE(CurrencyController::DEFAULT_CURRENCIES[0], first + first * 1.5f);
}

TEST(WeaponContent, AWrongOrMissingFieldNamesTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // Each text has one fault, and the expected field gives its full path with the index counted
    // from 0. A missing list has no index, so its path is just its name.
    const Case cases[] = {
        {R"({"levels": [{"damage": 1, "speed": 1, "maxDurability": 5, "earnings": 1}]})",
         "levels[0].isBroken"},
        {R"({"levels": [{"damage": 1, "speed": 1, "maxDurability": 5, "earnings": 1, "isBroken": false},
                        {"damage": 1, "speed": "fast", "maxDurability": 5, "earnings": 1, "isBroken": false}]})",
         "levels[1].speed"},
        {R"({"levels": [{"damage": 1, "speed": 0, "maxDurability": 5, "earnings": 1, "isBroken": false}]})",
         "levels[0].speed"},
        {R"({"weapons": []})", "levels"},
    };
    for (const Case& c : cases) {
        try {
            WeaponTemplate::FromContent(platform::ContentFile::Parse(c.text, "weapons.json"));
            // This failure does not end the test, so the remaining cases still run after a text is
            // wrongly accepted.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const platform::ContentFile::Error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("weapons.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
        }
    }
}

}  // namespace
