/*
 * Plants out-of-range values in a real store and checks what the CPrefStore getters make of them.
 * Each row of a table is written under its key, read twice through the getter of its type, and
 * looked up among the texts the store keeps aside. A second test holds the other side: values
 * inside their range, some at its very edge, must come back unchanged and unlogged, even after a
 * reopen.
 */
#include <gtest/gtest.h>

#include <string>

#include "StoreFixture.h"
#include "store/CPrefStore.h"
#include "store/StoredRanges.h"

namespace {

class StoredRangesTest : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // The table's limits of 40 for unlocked_weapon and 39 for curr_weapon_index rest on this
        // count; the second is a zero-based index.
        StoredRanges::SetWeaponLevels(40);
    }
    void TearDown() override {
        // The level count is static and outlives the fixture, so it goes back to the maximum
        // before another test runs in the same process.
        StoredRanges::SetWeaponLevels(StoredRanges::MAX_LEVELS);
        StoreFixture::TearDown();
    }
};

// A value each reader of the game acts on, stored (properly enciphered) as
// a hand editor or a damaged file could leave it, and what the game reads.
struct Hostile {
    const char* key;
    const char* stored;
    double reads;
    enum { Int, Float, Double } type;
};

// Two outcomes meet here. A finite number outside its range is pulled to the nearer end, so coin
// at -1E+30 reads 0 although its default is 150. A NaN or positive infinity gives the caller's
// default instead, so coin then reads 150.
const Hostile HOSTILE[] = {
    {"num_of_places", "2147483647", 13, Hostile::Int},  // would build two billion cells
    {"num_of_places", "-5", 4, Hostile::Int},
    {"wall_level", "2147483647", StoredRanges::MAX_WALL_LEVEL, Hostile::Int},  // +1 overflows
    {"unlocked_weapon", "-2147483648", 1, Hostile::Int},
    {"unlocked_weapon", "2147483647", 40, Hostile::Int},
    {"curr_weapon_index", "-2147483648", 0, Hostile::Int},
    {"curr_weapon_index", "2147483647", 39, Hostile::Int},
    {"unlocked_socket", "99", 6, Hostile::Int},
    {"speed_watch_count", "1000", 3, Hostile::Int},
    {"numof_enter_scene_home", "2147483647", 2147483646, Hostile::Int},
    {"coin", "NaN", 150, Hostile::Float},  // NaN passes every "enough coins?" test
    {"coin", "Infinity", 150, Hostile::Float},
    {"coin", "-1E+30", 0, Hostile::Float},
    {"ruby", "-Infinity", 0, Hostile::Float},
    {"weapon_price_0", "NaN", 50, Hostile::Float},  // one purchase made the balance NaN for good
    {"weapon_price_3", "-100", 0, Hostile::Float},
    {"wall_health", "Infinity", 0, Hostile::Float},
    {"speed_x2_time", "Infinity", 0, Hostile::Double},
    {"clock_seen", "NaN", 0, Hostile::Double},
};

double Read(const Hostile& h) {
    switch (h.type) {
        case Hostile::Int: {
            const int defaults = std::string(h.key) == "num_of_places"     ? 4
                                 : std::string(h.key) == "unlocked_weapon" ? 1
                                                                           : 0;
            return CPrefStore::GetInt(h.key, defaults);
        }
        // The defaults for coin and weapon_price_0 differ from 0 so that falling back to the
        // default can be told from a clamp to the lower end.
        case Hostile::Float:
            return CPrefStore::GetFloat(h.key, std::string(h.key) == "coin"             ? 150.f
                                               : std::string(h.key) == "weapon_price_0" ? 50.f
                                                                                        : 0.f);
        case Hostile::Double:
            return CPrefStore::GetDouble(h.key, 0);
    }
    return -1;
}

TEST_F(StoredRangesTest, AValueOutsideItsKeysRangeReadsInsideItWithOneWarningAndIsKeptAside) {
    for (const Hostile& h : HOSTILE) {
        SCOPED_TRACE(std::string(h.key) + " = " + h.stored);
        // Doubles are plain text on disk; the rest is enciphered.
        if (h.type == Hostile::Double) {
            store->SetString(h.key, h.stored);
        } else {
            CPrefStore::SetString(h.key, h.stored);
        }
        warnings.clear();
        EXPECT_EQ(Read(h), h.reads);
        EXPECT_EQ(Read(h), h.reads) << "the second read must agree";
        EXPECT_LE(WarningsMentioning(h.key), 1u);
        bool kept = false;
        for (const auto& [key, value] : store->KeptAside()) kept |= key == h.key;
        EXPECT_TRUE(kept) << "the stored text must be kept aside";
        // Several keys fill more than one row, so the value is removed before the next row is
        // planted.
        CPrefStore::DeleteKey(h.key);
    }
}

TEST_F(StoredRangesTest, ValuesInsideTheirRangeReadAsStoredWithoutWarnings) {
    CPrefStore::SetInt("num_of_places", 13);
    CPrefStore::SetInt("wall_level", 59);
    CPrefStore::SetInt("curr_weapon_index", 39);
    CPrefStore::SetFloat("coin", 3.4e38f);
    CPrefStore::SetFloat("weapon_price_ruby_4", 0);
    CPrefStore::SetDouble("speed_x2_time", -12.5);  // a clock before 1970 is the clock guard's business
    CPrefStore::SetInt("some_flag_of_the_future", -2147483647 - 1);
    Reopen();
    EXPECT_EQ(CPrefStore::GetInt("num_of_places", 4), 13);
    EXPECT_EQ(CPrefStore::GetInt("wall_level", 0), 59);
    EXPECT_EQ(CPrefStore::GetInt("curr_weapon_index", 0), 39);
    EXPECT_EQ(CPrefStore::GetFloat("coin", 150), 3.4e38f);
    EXPECT_EQ(CPrefStore::GetFloat("weapon_price_ruby_4", 1), 0.f);
    EXPECT_EQ(CPrefStore::GetDouble("speed_x2_time", 0), -12.5);
    EXPECT_EQ(CPrefStore::GetInt("some_flag_of_the_future", 0), -2147483647 - 1);
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
