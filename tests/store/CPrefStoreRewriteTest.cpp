// A key written again and again (the board record, the balances) is
// enciphered again only from the first block that changed, and a read of the
// text last seen is not deciphered again. Neither may ever give a stored text
// or a read other than the full work would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreFixture.h"
#include "store/CPrefStore.h"
#include "store/GameConfig.h"

namespace {

class CPrefStoreRewriteTest : public StoreFixture {
  protected:
    std::string Stored(const std::string& key) { return store->GetString(key); }

    // New salts (even the same ones) drop every text the store remembers.
    void Forget() {
        CPrefStore::SetSalts(GameConfig::DEFAULT_PREFS_SALT, GameConfig::DEFAULT_PREFS_KEY_SALT);
    }

    // What a game that never wrote or read this key before in its run would
    // store for `plain`.
    std::string FreshlyEnciphered(const std::string& key, const std::string& plain) {
        const std::string kept = Stored(key);
        Forget();
        CPrefStore::SetString(key, plain);
        const std::string fresh = Stored(key);
        store->SetString(key, kept);
        Forget();
        return fresh;
    }
};

// A board record's shape: the fourth weapon from the end wears.
std::string Record(int durability, int weapons = 16) {
    std::string text = "{\"weaponsList\":[";
    for (int i = 0; i < weapons; ++i) {
        if (i) text += ',';
        text += "{\"level\":";
        text += std::to_string(i + 1);
        text += ",\"durability\":";
        text += std::to_string(i == weapons - 4 ? durability : 40);
        text += '}';
    }
    text += "]}";
    return text;
}

TEST_F(CPrefStoreRewriteTest, EveryRewriteStoresWhatTheFullWorkStores) {
    // In order, each written over the one before it.
    const std::vector<std::string> texts = {
        Record(1000),
        Record(999),                           // one digit less, late in the text
        Record(998),                           // same length, late
        std::string("[").append(Record(998)),  // the very first block
        Record(998),                           // and back
        Record(998),                           // the same text again
        Record(998, 10),                       // shorter: the old text's head
        Record(998, 10).append("0123456789"),  // grown past a block edge
        Record(998, 10).append("01234567"),    // cut back inside a block
        std::string(8, 'a'),                   // exactly one block of UTF-16
        std::string(16, 'a'),                  // two
        std::string(17, 'a'),
        "",
        "caf\xc3\xa9 \xf0\x9f\x94\xab r\xc3\xa9sum\xc3\xa9",  // two- and four-byte characters
        "caf\xc3\xa9 \xf0\x9f\x94\xab r\xc3\xa9sum\xc3\xa8",
        "bad \xff byte",  // malformed: written as U+FFFD
        "bad \xfe byte",
    };
    std::vector<std::string> fresh;
    for (const std::string& text : texts) fresh.push_back(FreshlyEnciphered("saved_list_weapons", text));
    for (size_t i = 0; i < texts.size(); ++i) {
        CPrefStore::SetString("saved_list_weapons", texts[i]);
        EXPECT_EQ(Stored("saved_list_weapons"), fresh[i]) << i << ": " << texts[i];
    }
}

TEST_F(CPrefStoreRewriteTest, ReadsGiveWhatTheStoredTextDeciphersTo) {
    struct Case {
        std::string written;
        std::string read;
    } cases[] = {
        {Record(7), Record(7)},
        {Record(6), Record(6)},
        {"bad \xff byte", "bad \xef\xbf\xbd byte"},  // what is stored is U+FFFD
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        CPrefStore::SetString("k", c.written);
        EXPECT_EQ(CPrefStore::GetString("k"), c.read) << c.written;
    }
    // A text put in the store behind the cipher's back is read as it is.
    CPrefStore::SetString("k", "first");
    const std::string first = Stored("k");
    CPrefStore::SetString("k", "second");
    EXPECT_EQ(CPrefStore::GetString("k"), "second");
    store->SetString("k", first);
    EXPECT_EQ(CPrefStore::GetString("k"), "first");
    store->SetString("k", "not cipher text");
    EXPECT_EQ(CPrefStore::GetString("k", "default"), "default");
}

TEST_F(CPrefStoreRewriteTest, AValueReadFromDiskIsCarriedOnAsTheGameWouldWriteIt) {
    CPrefStore::SetString("saved_list_weapons", Record(500));
    Reopen();
    Forget();
    ASSERT_EQ(CPrefStore::GetString("saved_list_weapons"), Record(500));
    CPrefStore::SetString("saved_list_weapons", Record(499));
    EXPECT_EQ(Stored("saved_list_weapons"), FreshlyEnciphered("saved_list_weapons", Record(499)));

    // Base64 can spell the last bytes in more than one way (bits past the
    // end): a hand-made spelling reads the same, and the next write of the
    // same text stores the game's own spelling, not the hand-made one.
    CPrefStore::SetString("coin", "12.5");
    std::string spelled = Stored("coin");
    ASSERT_EQ(spelled.back(), '=');
    const size_t last = spelled.find('=') - 1;
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    spelled[last] = alphabet[alphabet.find(spelled[last]) ^ 1];
    store->SetString("coin", spelled);
    Reopen();
    Forget();
    ASSERT_EQ(CPrefStore::GetString("coin"), "12.5");
    CPrefStore::SetString("coin", "12.5");
    EXPECT_EQ(Stored("coin"), FreshlyEnciphered("coin", "12.5"));
    EXPECT_NE(Stored("coin"), spelled);
}

}  // namespace
