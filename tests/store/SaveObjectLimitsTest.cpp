/*
 * Checks that saved whole numbers are read only when they fit an int, by putting the same stored
 * texts into each of four weapon members and into a crate's level, and expecting a bad number to
 * cost its entry while the save still loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/SaveObject.h"

namespace {

// A saved number outside int range spoils its entry; it must never come back
// as some other, in-range number.
TEST(SaveObjectLimitsTest, OnlyWholeNumbersThatFitAnIntAreRead) {
    struct Case {
        const char* stored;
        bool read;
        // Compared only when read is true.
        int value;
    };
    const Case cases[] =
        {
            {"2147483647", true, 2147483647},   {"-2147483648", true, -2147483647 - 1},
            {"2147483648", false, 0},           {"-2147483649", false, 0},
            {"18446744073709551615", false, 0},  // 2^64 - 1: -1 once wrapped through int64
            {"18446744071562067968", false, 0},  // 2^64 - 2^31: INT_MIN once wrapped
            {"9223372036854775808", false, 0},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        for (const char* member : {"level", "durability", "placeIndex", "socketIndex"}) {
            std::vector<std::string> problems;
            // Each entry holds just the one member under test, so a dropped entry and its single
            // problem can only come from that number.
            const auto save = SaveObject::FromJson(
                std::string(R"({"weaponsList":[{")") + member + "\":" + c.stored + "}]}", &problems);
            ASSERT_TRUE(save);
            ASSERT_EQ(save->weaponsList.size(), c.read ? 1u : 0u) << member;
            EXPECT_EQ(problems.size(), c.read ? 0u : 1u) << member;
        }
        // No problem list is passed here; a bad crate must be dropped all the same.
        const auto crate =
            SaveObject::FromJson(std::string(R"({"cratesList":[{"weaponLevel":)") + c.stored + "}]}");
        ASSERT_TRUE(crate);
        ASSERT_EQ(crate->cratesList.size(), c.read ? 1u : 0u);
        if (c.read) {
            EXPECT_EQ(crate->cratesList[0].weaponLevel, c.value);
        }
    }
}

}  // namespace
