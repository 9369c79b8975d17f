/*
 * Checks typed reads and writes that pass through CPrefStore into a key-value store, most of them
 * as enciphered text. The tests write through one side and look at the other: at the raw stored
 * value, at what is read back after Reopen, or at the warnings the fixture gathers. Two tables of
 * lambdas, one of good values and one of unreadable ones, let a single test body run over many
 * types, with keys made from the row names. The cipher switch, the salts and the attached store
 * are set by static calls and stay in force for the calls that follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "StoreFixture.h"
#include "platform/Crypto.h"
#include "store/CPrefStore.h"

namespace {

using Value = platform::KeyValueStore::Value;

// Both helpers look at the store beneath CPrefStore, so a test sees the form a value is kept in,
// before any deciphering.
class CPrefStoreTest : public StoreFixture {
  protected:
    const Value* Raw(const std::string& key) const { return store->Find(key); }
    // The fallback text keeps a missing key apart from a key that holds an empty text.
    std::string RawText(const std::string& key) const { return store->GetString(key, "<none>"); }
};

// One value of each type, written, carried through a restart and read back.
struct RoundTrip {
    // Also part of the key, so each row has to have its own name.
    const char* name;
    std::function<void(const std::string&)> write;
    // Passes a default that differs from the written value, so a value lost on the way cannot pass
    // for one read back.
    std::function<void(const std::string&)> check;
};

// The smallest int is spelled as a subtraction because 2147483648 does not fit an int literal.
// 1234.5 has five digits, within the seven that float text keeps, so it comes back exactly.
const RoundTrip ROUND_TRIPS[] = {
    {"int", [](auto& k) { CPrefStore::SetInt(k, -2147483647 - 1); },
     [](auto& k) { EXPECT_EQ(CPrefStore::GetInt(k, 9), -2147483647 - 1); }},
    {"bool true", [](auto& k) { CPrefStore::SetBool(k, true); },
     [](auto& k) { EXPECT_TRUE(CPrefStore::GetBool(k, false)); }},
    {"bool false", [](auto& k) { CPrefStore::SetBool(k, false); },
     [](auto& k) { EXPECT_FALSE(CPrefStore::GetBool(k, true)); }},
    {"float", [](auto& k) { CPrefStore::SetFloat(k, 1234.5f); },
     [](auto& k) { EXPECT_EQ(CPrefStore::GetFloat(k, 9), 1234.5f); }},
    {"long", [](auto& k) { CPrefStore::SetLong(k, 9007199254740993); },  // not exact as a double
     [](auto& k) { EXPECT_EQ(CPrefStore::GetLong(k, 9), 9007199254740993); }},
    {"string", [](auto& k) { CPrefStore::SetString(k, "Grüße, 世界 🎯"); },
     [](auto& k) { EXPECT_EQ(CPrefStore::GetString(k, "x"), "Grüße, 世界 🎯"); }},
    {"empty string", [](auto& k) { CPrefStore::SetString(k, ""); },
     [](auto& k) { EXPECT_EQ(CPrefStore::GetString(k, "x"), ""); }},
    {"double", [](auto& k) { CPrefStore::SetDouble(k, 1718000000.1234567); },
     [](auto& k) { EXPECT_EQ(CPrefStore::GetDouble(k, 9), 1718000000.1234567); }},
};

TEST_F(CPrefStoreTest, EveryTypeRoundTripsThroughARestartWithTheCipherOnAndOff) {
    for (bool cipher : {true, false}) {
        CPrefStore::useRijndael(cipher);
        // The suffix gives each pass its own keys, so the pass without the cipher cannot pick up
        // values the first pass left in the store.
        for (const RoundTrip& t : ROUND_TRIPS) t.write(std::string(t.name) + (cipher ? " on" : " off"));
        Reopen();
        for (const RoundTrip& t : ROUND_TRIPS) {
            SCOPED_TRACE(std::string(t.name) + (cipher ? " with the cipher" : " without the cipher"));
            t.check(std::string(t.name) + (cipher ? " on" : " off"));
        }
    }
    // Covers the empty string too: it is a good value and must not be reported as unreadable.
    EXPECT_TRUE(warnings.empty());
}

TEST_F(CPrefStoreTest, WithTheCipherOnEveryValueButDoublesIsStoredAsCipherText) {
    CPrefStore::SetInt("wall_level", 3);
    CPrefStore::SetBool("merged_weapon", true);
    CPrefStore::SetFloat("coin", 150);
    CPrefStore::SetString("name", "plain");
    CPrefStore::SetDouble("offline_earning_time", 0.5);
    for (const char* key : {"wall_level", "merged_weapon", "coin", "name"}) {
        // The result is asserted before use because the next line dereferences it.
        const auto bytes = platform::Crypto::Base64Decode(RawText(key));
        ASSERT_TRUE(bytes) << key;
        // AES in CBC mode gives whole blocks of 16 bytes, whatever the length of the text.
        EXPECT_EQ(bytes->size() % 16, 0u) << key;
    }
    EXPECT_EQ(RawText("offline_earning_time"), "0.5");
}

TEST_F(CPrefStoreTest, WithTheCipherOffValuesKeepTheirPlainForms) {
    CPrefStore::useRijndael(false);
    CPrefStore::SetInt("i", 3);
    CPrefStore::SetBool("b", true);
    CPrefStore::SetFloat("f", 3355443200.0f);
    CPrefStore::SetLong("l", -12);
    // Ints and bools stay platform ints, with true kept as 1, while floats and longs become text.
    // The float is cut to seven digits on the way: 3355443200 is stored as 3.355443E+09.
    EXPECT_EQ(*Raw("i"), Value(3));
    EXPECT_EQ(*Raw("b"), Value(1));
    EXPECT_EQ(*Raw("f"), Value(std::string("3.355443E+09")));
    EXPECT_EQ(*Raw("l"), Value(std::string("-12")));
}

TEST_F(CPrefStoreTest, TheSameTextUnderTheSameKeyAlwaysGivesTheSameStoredText) {
    CPrefStore::SetInt("wall_level", 3);
    const std::string first = RawText("wall_level");
    // Another value goes in between, so the last write has to produce the text for 3 again and
    // cannot just leave the old one in place.
    CPrefStore::SetInt("wall_level", 4);
    CPrefStore::SetInt("wall_level", 3);
    EXPECT_EQ(RawText("wall_level"), first);
    CPrefStore::SetInt("player_level", 3);
    EXPECT_NE(RawText("player_level"), first);  // the key is part of the password
}

// Computed with the openssl command line (OpenSSL 3.0) for the game's default
// salts (263781253 and ab8e95ae4918735b3d7cafe430):
//   pw=$(printf '%s' "wall_level263781253" | openssl md5 -r | cut -d' ' -f1)
//   openssl kdf -keylen 48 -kdfopt digest:SHA1 -kdfopt pass:$pw
//       -kdfopt hexsalt:ab8e95ae4918735b3d7cafe430 -kdfopt iter:1000 PBKDF2   (one line)
//   (first 32 bytes = K, last 16 = IV)
//   printf '%s' "3" | iconv -f UTF-8 -t UTF-16LE | openssl enc -aes-256-cbc -K $K -iv $IV | base64 -w0
// These also pin the default salts: changing them would orphan every save.
TEST_F(CPrefStoreTest, StoredTextMatchesVectorsMadeWithAnIndependentTool) {
    struct Case {
        const char* key;
        std::function<void()> write;
        const char* stored;
    };
    // The stored lengths follow from UTF-16 and padding. "3" is 2 bytes and fills one block of 16.
    // The float becomes "3.355443E+09", 12 characters or 24 bytes, padded to 32. The name is 8
    // units, as the emoji takes two, so its 16 bytes fill a block exactly and padding adds a
    // second one.
    const Case cases[] = {
        {"wall_level", [] { CPrefStore::SetInt("wall_level", 3); }, "j0IEKh358v/30DWeVAU4lg=="},
        {"coin", [] { CPrefStore::SetFloat("coin", 3355443200.0f); },
         "+NdmZBwVxBxuspFR3BFcGmy5WZxcEV11CMTfxGL1eGE="},
        {"player_name", [] { CPrefStore::SetString("player_name", "Grüße 🎯"); },
         "Bko2j6o4ao2BeQSwc7fgZdl8rDaF9Xoe8biRTDiCVpE="},
    };
    for (const Case& c : cases) {
        c.write();
        EXPECT_EQ(RawText(c.key), c.stored) << c.key;
    }
    EXPECT_EQ(CPrefStore::GetString("player_name"), "Grüße 🎯");
}

TEST_F(CPrefStoreTest, FloatTextHasSevenDigitsAndDotNetStyleExponents) {
    struct Case {
        float value;
        const char* text;
        // What the text parses to, which need not be the value that went in. 3.355443E+09 means
        // 3355443000; floats of that size lie 256 apart, and the nearest is 3355442944.
        float readBack;
    };
    // The rows stand on both sides of the switch to exponents: 9999999 and 0.0001 stay plain,
    // 1E+07 and 1E-05 do not. An exponent has a sign and at least two digits.
    const Case cases[] = {
        {3355443200.0f, "3.355443E+09", 3355442944.0f},
        {150.0f, "150", 150.0f},
        {0.1f, "0.1", 0.1f},
        {1e7f, "1E+07", 1e7f},
        {9999999.0f, "9999999", 9999999.0f},
        {-5.0f, "-5", -5.0f},
        {1234.5678f, "1234.568", 1234.568f},
        {0.0001f, "0.0001", 0.0001f},
        {0.00001f, "1E-05", 0.00001f},
        {2.5e-20f, "2.5E-20", 2.5e-20f},
        {std::numeric_limits<float>::infinity(), "Infinity", std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPrefStore::FloatToText(c.value), c.text);
        EXPECT_EQ(CPrefStore::ParseFloat(c.text), c.readBack) << c.text;
    }
    // NaN is not equal to itself, so it cannot be a row in the table compared with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(*CPrefStore::ParseFloat(CPrefStore::FloatToText(NAN))));
}

TEST_F(CPrefStoreTest, DoubleTextReadsBackToTheSameDouble) {
    // Includes 5e-324, the smallest double above zero, and 1718000000.1234567, a time stamp with a
    // fraction. Stamps are stored as this text, so a lost digit would shift them.
    for (double value : {0.0, 0.1, -2.5, 1718000000.1234567, 1e300, 5e-324, 123456789012345678.0}) {
        EXPECT_EQ(CPrefStore::ParseDouble(CPrefStore::DoubleToText(value)), value) << value;
    }
}

TEST_F(CPrefStoreTest, AMissingFloatGivesItsDefaultAfterTheTextStep) {
    // The default takes the same trip through seven-digit text as a stored value, so 3355443200
    // comes back 256 lower. A caller thus gets the same float whether the key is missing or was
    // written with that number.
    EXPECT_EQ(CPrefStore::GetFloat("weapon_price_13", 3355443200.0f), 3355442944.0f);
    EXPECT_EQ(CPrefStore::GetFloat("missing"), 0.0f);
}

TEST_F(CPrefStoreTest, MissingKeysGiveTheCallersDefault) {
    EXPECT_EQ(CPrefStore::GetInt("num_of_places", 4), 4);
    EXPECT_EQ(CPrefStore::GetInt("num_of_places"), 0);
    EXPECT_TRUE(CPrefStore::GetBool("missing", true));
    EXPECT_EQ(CPrefStore::GetLong("missing", -3), -3);
    EXPECT_EQ(CPrefStore::GetString("missing", "d"), "d");
    EXPECT_EQ(CPrefStore::GetDouble("missing", 2.5), 2.5);
    // A missing key is an ordinary case; warnings are for values that are there but cannot be
    // read.
    EXPECT_TRUE(warnings.empty());
}

TEST_F(CPrefStoreTest, GetBoolIsTrueOnlyForExactlyOne) {
    for (bool cipher : {true, false}) {
        CPrefStore::useRijndael(cipher);
        // 2 and -1 are readable ints, so they give false and not the default, which is true here.
        for (int stored : {0, 1, 2, -1}) {
            CPrefStore::SetInt("flag", stored);
            EXPECT_EQ(CPrefStore::GetBool("flag", true), stored == 1) << stored << (cipher ? " on" : " off");
        }
    }
}

TEST_F(CPrefStoreTest, AnEmptyDoubleTextReadsAsZero) {
    // Written straight to the store. An empty text counts as zero and the default of 5 is not
    // used, unlike a text such as "soon", which does give the default.
    store->SetString("x_time", "");
    EXPECT_EQ(CPrefStore::GetDouble("x_time", 5), 0);
}

// A stored value that cannot be read as asked: the default, one warning
// naming the key, and the stored text left exactly as it was.
struct BadValue {
    const char* name;
    // Gets the raw store as well as the key, since some rows must put in values that CPrefStore
    // itself would not write.
    std::function<void(const std::string& key, platform::KeyValueStore&)> seed;
    // Reads with the type the row is about and expects the default; it runs twice for each row.
    std::function<void(const std::string& key)> readsDefault;
};

// Each row fails at a different step. "AAAA" is good Base64 but decodes to 3 bytes, not a multiple
// of 16. 2147483648 deciphers well and is one more than an int holds. The comma float must also
// give its default after the text step, so 3355442944 is expected there.
const BadValue BAD_VALUES[] = {
    {"not Base64", [](auto& k, auto& s) { s.SetString(k, "%%% not base64 %%%"); },
     [](auto& k) { EXPECT_EQ(CPrefStore::GetInt(k, 7), 7); }},
    {"not whole cipher blocks", [](auto& k, auto& s) { s.SetString(k, "AAAA"); },
     [](auto& k) { EXPECT_EQ(CPrefStore::GetString(k, "d"), "d"); }},
    {"enciphered under another key",
     [](auto& k, auto& s) {
         // The key is part of the password, so the text made for "donor" does not decipher under
         // the row's own key.
         CPrefStore::SetInt("donor", 3);
         s.SetString(k, s.GetString("donor"));
     },
     [](auto& k) { EXPECT_EQ(CPrefStore::GetInt(k, 7), 7); }},
    {"text for an int", [](auto& k, auto&) { CPrefStore::SetString(k, "abc"); },
     [](auto& k) { EXPECT_EQ(CPrefStore::GetInt(k, 7), 7); }},
    {"int out of range", [](auto& k, auto&) { CPrefStore::SetString(k, "2147483648"); },
     [](auto& k) { EXPECT_EQ(CPrefStore::GetInt(k, 7), 7); }},
    {"bad bool", [](auto& k, auto&) { CPrefStore::SetString(k, "yes"); },
     [](auto& k) { EXPECT_TRUE(CPrefStore::GetBool(k, true)); }},
    {"comma float", [](auto& k, auto&) { CPrefStore::SetString(k, "12,5"); },
     [](auto& k) { EXPECT_EQ(CPrefStore::GetFloat(k, 3355443200.0f), 3355442944.0f); }},
    {"exponent long", [](auto& k, auto&) { CPrefStore::SetString(k, "1E+03"); },
     [](auto& k) { EXPECT_EQ(CPrefStore::GetLong(k, 7), 7); }},
    {"platform int under the cipher", [](auto& k, auto& s) { s.SetInt(k, 5); },
     [](auto& k) { EXPECT_EQ(CPrefStore::GetString(k, "d"), "d"); }},
    {"double that is no number", [](auto& k, auto& s) { s.SetString(k, "soon"); },
     [](auto& k) { EXPECT_EQ(CPrefStore::GetDouble(k, 2.5), 2.5); }},
};

TEST_F(CPrefStoreTest, AnUnreadableValueGivesTheDefaultWarnsOnceAndIsKept) {
    for (const BadValue& bad : BAD_VALUES) {
        SCOPED_TRACE(bad.name);
        // A key for each row keeps the warning count below to that row alone.
        const std::string key = std::string("bad: ") + bad.name;
        bad.seed(key, *store);
        // A copy, not a reference, so that a change made by the reads would show in the
        // comparison.
        const Value before = *store->Find(key);
        bad.readsDefault(key);
        // The second read must give the default again without adding a warning.
        bad.readsDefault(key);
        // The quotes are part of the search, so only a warning with exactly this key between them
        // is counted.
        EXPECT_EQ(WarningsMentioning("\"" + key + "\""), 1u);
        EXPECT_EQ(*store->Find(key), before);
    }
}

TEST_F(CPrefStoreTest, AnUnreadableValueSurvivesUntilTheGameWritesThatKey) {
    const std::string key = "coin_unreadable";
    store->SetString(key, "%%%");
    // The default goes to the caller only; it is not written back over the text that could not be
    // read.
    EXPECT_EQ(CPrefStore::GetFloat(key, 1), 1.0f);
    Reopen();
    EXPECT_EQ(store->GetString(key), "%%%");
    // An explicit write does replace the unreadable text, and from then on the key reads normally.
    CPrefStore::SetFloat(key, 42);
    Reopen();
    EXPECT_EQ(CPrefStore::GetFloat(key), 42.0f);
}

TEST_F(CPrefStoreTest, DumpPlainShowsEveryKeyDecipheredAndMarksWhatIsNot) {
    CPrefStore::SetInt("wall_level", 3);
    CPrefStore::SetString("name", "Grüße");
    CPrefStore::SetDouble("speed_x2_time", 1700000123.25);
    store->SetString("broken", "%%%");
    store->SetInt("raw_int", 9);
    // Values that were never enciphered come out unmarked: the double as its stored text and the
    // platform int as digits. Only "broken" gets the mark, followed by its raw text, so nothing in
    // the store is hidden from the dump.
    const auto dump = CPrefStore::DumpPlain();
    const std::map<std::string, std::string> expected = {
        {"broken", std::string(CPrefStore::UNREADABLE_MARK) + "%%%"},
        {"name", "Grüße"},
        {"raw_int", "9"},
        {"speed_x2_time", "1700000123.25"},
        {"wall_level", "3"},
    };
    EXPECT_EQ(dump, expected);
}

TEST_F(CPrefStoreTest, DeletesAndHasKeyPassThrough) {
    CPrefStore::SetInt("a", 1);
    CPrefStore::SetInt("b", 2);
    EXPECT_TRUE(CPrefStore::HasKey("a"));
    CPrefStore::DeleteKey("a");
    EXPECT_FALSE(CPrefStore::HasKey("a"));
    CPrefStore::DeleteAll();
    // "b" is looked up after a reopen, so it must be gone from what was saved and not just from
    // memory.
    Reopen();
    EXPECT_FALSE(CPrefStore::HasKey("b"));
}

TEST_F(CPrefStoreTest, WithoutAStoreNothingCrashesAndReadsGiveDefaults) {
    CPrefStore::Attach(nullptr);
    // With no store attached the write goes nowhere, which is why the read below gives 4 and not
    // 1.
    CPrefStore::SetInt("x", 1);
    CPrefStore::Save();
    EXPECT_EQ(CPrefStore::GetInt("x", 4), 4);
    EXPECT_FALSE(CPrefStore::HasKey("x"));
    // The attachment is not bound to this test body, so the fixture's store is put back before
    // leaving.
    CPrefStore::Attach(store.get());
}

TEST_F(CPrefStoreTest, CipherStatesOfStoredKeysAreReadyOnceAttached) {
    // Written under the cipher, then read back by a fresh process's worth of
    // state: new salts (same values) drop the cache, attaching warms it.
    for (int i = 0; i < 20; ++i) CPrefStore::SetFloat("weapon_price_" + std::to_string(i), float(i));
    Reopen();
    // The salts come before Attach: setting them drops the cached states, so the other order would
    // throw away what attaching had prepared.
    CPrefStore::SetSalts(GameConfig::DEFAULT_PREFS_SALT, GameConfig::DEFAULT_PREFS_KEY_SALT);
    CPrefStore::Attach(store.get());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(CPrefStore::GetFloat("weapon_price_" + std::to_string(i), -1), float(i));
}

}  // namespace
