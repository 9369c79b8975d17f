/*
 * Checks the JSON text that carries a SaveObject's weapon and crate lists, written by ToJson and
 * read back by FromJson. The exact text is pinned first, then the round trip, then input that
 * differs from what ToJson writes. FromJson answers in two grades: a text of the wrong overall
 * shape gives no object, while a bad entry inside a good list costs that entry alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/SaveObject.h"

TEST(SaveObject, WritesMembersInOrderWithoutSpaces) {
    SaveObject save;
    save.weaponsList.push_back({3, 17, true, 2, 4});
    save.weaponsList.push_back({1, 0, false, 0, -1});
    save.cratesList.push_back({2, 4});
    EXPECT_EQ(save.ToJson(),
              "{\"weaponsList\":[{\"level\":3,\"durability\":17,\"shooting\":true,\"placeIndex\":2,"
              "\"socketIndex\":4},"
              "{\"level\":1,\"durability\":0,\"shooting\":false,\"placeIndex\":0,\"socketIndex\":-1}],"
              "\"cratesList\":[{\"weaponLevel\":2,\"placeIndex\":4}]}");
    EXPECT_EQ(SaveObject{}.ToJson(), "{\"weaponsList\":[],\"cratesList\":[]}");
}

TEST(SaveObject, ReadsBackWhatItWrote) {
    SaveObject save;
    // Braced values are positional: level, durability, shooting, placeIndex, socketIndex. Swapping
    // two int members in the struct would still compile and silently shift them.
    save.weaponsList = {{40, 123, true, 12, 0}, {7, -2, false, 3, -1}};
    save.cratesList = {{1, 0}, {39, 12}};
    const auto back = SaveObject::FromJson(save.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->weaponsList, save.weaponsList);
    EXPECT_EQ(back->cratesList, save.cratesList);
}

TEST(SaveObject, MatchesMembersByNameAndKeepsDefaultsForMissingOnes) {
    const auto back = SaveObject::FromJson(
        R"({"cratesList":[{"placeIndex":5}],"extra":1,"weaponsList":[{"socketIndex":2,"level":4,"colour":"red"}]})");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->weaponsList.size(), 1u);
    EXPECT_EQ(back->weaponsList[0], (WeaponObject{4, 0, false, 0, 2}));
    ASSERT_EQ(back->cratesList.size(), 1u);
    EXPECT_EQ(back->cratesList[0], (CrateObject{0, 5}));
    const auto empty = SaveObject::FromJson("{}");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->weaponsList.empty());
    EXPECT_TRUE(empty->cratesList.empty());
}

TEST(SaveObject, RefusesTextsThatAreNotABoardRecord) {
    for (const char* text :
         {"", "not json", "{\"weaponsList\":[", "[]", "42", "{\"weaponsList\":{}}", "{\"cratesList\":3}"}) {
        EXPECT_FALSE(SaveObject::FromJson(text)) << text;
    }
}

TEST(SaveObject, LeavesOutOnlyTheEntriesThatCannotBeRead) {
    std::vector<std::string> problems;
    const auto back = SaveObject::FromJson(
        R"({"weaponsList":[{"level":2},{"level":"two"},7,{"level":1e40},{"level":3,"shooting":1},{"level":5}],)"
        R"("cratesList":[{"weaponLevel":2.5},{"weaponLevel":1,"placeIndex":3}]})",
        &problems);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->weaponsList.size(), 2u);
    EXPECT_EQ(back->weaponsList[0].level, 2);
    EXPECT_EQ(back->weaponsList[1].level, 5);
    ASSERT_EQ(back->cratesList.size(), 1u);
    EXPECT_EQ(back->cratesList[0], (CrateObject{1, 3}));
    // Four of the six weapon entries fail: a string level, a bare number, a level too large for an
    // int, and a number where shooting needs a boolean. The crate level 2.5 is not whole, which
    // makes 4 + 1 = 5.
    EXPECT_EQ(problems.size(), 5u);
}
