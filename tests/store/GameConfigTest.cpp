/*
 * Checks how the game configuration is read from JSON: the shipped file, the defaults for parts
 * left out, and the errors for bad fields. The later tests edit the text of MINIMAL, parse it and
 * hand the result to FromContent. An error must name the file and the full path of the field.
 */
#include <gtest/gtest.h>

#include "platform/ContentFile.h"
#include "store/GameConfig.h"

using platform::ContentFile;

namespace {

// Enough for a load, without a store section or a socialPageID. Tests find and replace pieces of
// this text, so its spacing matters to them.
const char* const MINIMAL = R"({
  "rewardedVideoAmount": 5, "androidPackageID": "a", "iosAppID": "i", "macAppID": "m",
  "priceIncreasePercent": 25, "priceRubyIncrease": 1
})";

TEST(GameConfigTest, TheShippedFileLoadsWithTheFixedSalts) {
    const GameConfig config = GameConfig::Load(std::string(BL_SOURCE_ASSETS) + "/content/game.json");
    EXPECT_EQ(config.rewardedVideoAmount, 5);
    EXPECT_EQ(config.androidPackageID, "com.breachline.game");
    EXPECT_GT(config.priceIncreasePercent, 0.0f);
    EXPECT_EQ(config.priceRubyIncrease, 1.0f);
    // Saves on players' devices were written with these; they must not drift.
    EXPECT_EQ(config.prefsSalt, GameConfig::DEFAULT_PREFS_SALT);
    EXPECT_EQ(config.prefsKeySalt, GameConfig::DEFAULT_PREFS_KEY_SALT);
}

TEST(GameConfigTest, SaltsDefaultWhenLeftOutAndOtherSectionsAreIgnored) {
    std::string text = MINIMAL;
    // Goes in before the last closing brace, and starts with a comma to keep the JSON well formed.
    text.insert(text.rfind('}'), R"(, "controller": {"anything": [1, 2]}, "helicopter": 3)");
    const GameConfig config = GameConfig::FromContent(ContentFile::Parse(text, "game.json"));
    EXPECT_EQ(config.macAppID, "m");
    EXPECT_EQ(config.socialPageID, "");
    EXPECT_EQ(config.prefsSalt, GameConfig::DEFAULT_PREFS_SALT);
    EXPECT_EQ(config.prefsKeySalt, GameConfig::DEFAULT_PREFS_KEY_SALT);
}

TEST(GameConfigTest, AWrongOrMissingFieldStopsTheLoadNamingIt) {
    struct Case {
        // Must match MINIMAL exactly: if it is not found, replace throws std::out_of_range, which
        // the handler below does not catch.
        std::string from, to;
        const char* message;
    };
    // The first row removes the comma along with the field, so the text still parses and the error
    // is about the field.
    const Case cases[] = {
        {R"("priceIncreasePercent": 25,)", "", R"(game.json: field "priceIncreasePercent" is missing)"},
        {R"("priceIncreasePercent": 25)", R"("priceIncreasePercent": "25")",
         R"(game.json: field "priceIncreasePercent" must be a number)"},
        {R"("rewardedVideoAmount": 5)", R"("rewardedVideoAmount": 5.5)",
         R"(game.json: field "rewardedVideoAmount" must be a whole number)"},
        {R"("priceRubyIncrease": 1)", R"("priceRubyIncrease": 1, "store": {"prefsKeySalt": [1, 2]})",
         R"(game.json: field "store.prefsKeySalt" must hold 13 bytes)"},
        {R"("priceRubyIncrease": 1)", R"("priceRubyIncrease": 1, "store": {"prefsSalt": "x"})",
         R"(game.json: field "store.prefsSalt" must be a whole number)"},
    };
    for (const Case& c : cases) {
        std::string text = MINIMAL;
        text.replace(text.find(c.from), c.from.size(), c.to);
        try {
            GameConfig::FromContent(ContentFile::Parse(text, "game.json"));
            // Reached only when the load did not throw.
            ADD_FAILURE() << c.message << ": no error";
        } catch (const ContentFile::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
