/*
 * Checks the achievement list and the way it pays during play. The content tests load the real
 * file and then feed the parser broken entries. The session tests raise a count in Statistics, let
 * the periodic check run, and read the outcome from the toasts, the ruby balance and the state
 * dump. Each check pays one achievement at most, so the waits are measured in check intervals.
 */
#include <gtest/gtest.h>

#include <set>

#include "SessionFixture.h"
#include "home/Achievements.h"
#include "home/Statistics.h"
#include "platform/ContentFile.h"
#include "platform/Label.h"

namespace {

TEST(AchievementsContent, TheListHasThirtyOrMoreWholeEntries) {
    const auto list = Achievements::Load(std::string(BL_SOURCE_ASSETS) + "/content/achievements.json");
    EXPECT_GE(list.size(), 30u);
    std::set<std::string> names;
    for (const Achievement& a : list) {
        // insert() reports false for a name already in the set, so this line also proves that no
        // two entries share a name.
        EXPECT_TRUE(names.insert(a.name).second) << a.name;
        EXPECT_FALSE(a.condition.empty()) << a.id;
        EXPECT_GT(a.rubies, 0) << a.id;
    }
}

TEST(AchievementsContent, AWrongEntryIsNamedWithItsField) {
    // Has no braces of its own, so the first case can use it twice. Each copy is valid alone, and
    // the repeated id is the only thing wrong.
    const char* good = R"("id": "a", "name": "A", "condition": "c", "stat": "merges", "at": 1, "rubies": 1)";
    struct Case {
        std::string entries;
        const char* field;
    };
    const Case cases[] = {
        {std::string("{") + good + "}, {" + good + "}", "id"},
        {R"({"id": "a", "name": "A", "condition": "c", "stat": "luck", "at": 1, "rubies": 1})", "stat"},
        {R"({"id": "a", "name": "A", "condition": "c", "stat": "merges", "at": 0, "rubies": 1})", "at"},
        {R"({"id": "a", "name": "A", "condition": "c", "stat": "merges", "at": 1, "rubies": -2})", "rubies"},
        {R"({"id": "a", "condition": "c", "stat": "merges", "at": 1, "rubies": 1})", "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        try {
            Achievements::FromContent(
                platform::ContentFile::Parse("{\"achievements\": [" + c.entries + "]}", "achievements.json"));
            // Reached only when the parser accepts the entry. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "taken";
        } catch (const platform::ContentFile::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

class AchievementsTest : public SessionFixture {
  protected:
    // Returns a copy, since the dump it searches is gone when the method ends, and a null value
    // when no entry has the id.
    nlohmann::json Entry(const std::string& id) {
        const nlohmann::json dump = Dump();
        for (const auto& a : dump["achievements"]["list"])
            if (a["id"] == id) return a;
        return nullptr;
    }
    float Rubies() { return CurrencyController::GetBalance(CurrencyController::RUBY); }
};

TEST_F(AchievementsTest, OneReachedIsPaidKeptAndToldOneAtATime) {
    const float rubies = Rubies();
    Statistics::Add(Statistics::MERGES, 100);  // two at once: the first merge and a hundred
    // Time for one check. Both merge achievements are due, but only the first is paid: 2 rubies
    // now, and 3 more at the next check make 5.
    Wait(Achievements::CHECK_INTERVAL + 0.1);
    EXPECT_EQ(Toasts().back(), "Achievement: First Fusion +2 rubies");
    EXPECT_TRUE(Entry("first-merge")["reachedAt"].is_number());
    EXPECT_TRUE(Entry("merges-100")["reachedAt"].is_null());
    EXPECT_FLOAT_EQ(Rubies(), rubies + 2);
    Wait(Achievements::CHECK_INTERVAL);
    EXPECT_EQ(Toasts().back(), "Achievement: Hundred Fusions +3 rubies");
    EXPECT_FLOAT_EQ(Rubies(), rubies + 5);
    EXPECT_EQ(Dump()["achievements"]["reached"], 2);
    // Kept: never paid twice.
    const double at = Entry("first-merge")["reachedAt"];
    Restart();
    // Two more checks after the restart, either of which would pay again if the stored time were
    // ignored.
    Wait(2 * Achievements::CHECK_INTERVAL);
    EXPECT_DOUBLE_EQ(Entry("first-merge")["reachedAt"].get<double>(), at);
    EXPECT_FLOAT_EQ(Rubies(), rubies + 5);
}

TEST_F(AchievementsTest, ThePageListsThemAPageAtATime) {
    OpenOptions();
    Tap("options.achievements");
    Wait(0.3);
    EXPECT_NE(Dump()["panels"].dump().find("achievements"), std::string::npos);
    auto* page = GetScene().Find("achievements.page");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(static_cast<platform::Label*>(page)->text, "1 / 5");
    Tap("achievements.next");
    EXPECT_EQ(static_cast<platform::Label*>(page)->text, "2 / 5");
    Tap("achievements.prev");
    // The first tap goes from page 2 back to page 1, and the second must leave it there.
    Tap("achievements.prev");  // no page before the first
    EXPECT_EQ(static_cast<platform::Label*>(page)->text, "1 / 5");
}

class AchievementsInGuide : public AchievementsTest {
  protected:
    // GoogleTest runs the constructor before SetUp, so the choice is made before the session is
    // prepared.
    AchievementsInGuide() { KeepGuideRunning(); }
};

TEST_F(AchievementsInGuide, NoneIsPaidWhileTheGuideRuns) {
    Statistics::Add(Statistics::MERGES, 1);
    // One merge is enough for the first achievement, and three checks go by without paying it.
    Wait(3 * Achievements::CHECK_INTERVAL);
    EXPECT_EQ(Dump()["achievements"]["reached"], 0);
}

}  // namespace
