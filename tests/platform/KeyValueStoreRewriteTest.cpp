// A value saved again at the size it has on disk is rewritten where it stands
// (the board record and the balances, at every paying shot). Whatever came
// between two saves, the file must then hold exactly what the store holds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "KeyValueStoreFixture.h"
#include "platform/KeyValueStore.h"

using platform::KeyValueStore;

namespace {

// The value on disk as a second connection reads it; none when missing.
std::optional<std::string> OnDisk(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> value;
    if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

void Exec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_busy_timeout(db, 1000);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

std::string Large(char fill, int n = 3500) {
    return std::string(static_cast<size_t>(n), fill);
}

TEST(KeyValueStoreRewriteTest, EverySaveLeavesTheFileHoldingWhatTheStoreHolds) {
    TempDataDir dir;
    const auto file = dir.Path() / KeyValueStore::FILE_NAME;
    auto opened = KeyValueStore::Open(dir.Path());
    ASSERT_TRUE(opened.store) << opened.error;
    KeyValueStore& store = *opened.store;

    struct Step {
        const char* what;
        std::function<void()> change;
        std::optional<std::string> record;  // expected on disk under "record" after the save
    } steps[] = {
        {"first write", [&] { store.SetString("record", Large('a')); }, Large('a')},
        {"same size", [&] { store.SetString("record", Large('b')); }, Large('b')},
        {"longer", [&] { store.SetString("record", Large('c', 3600)); }, Large('c', 3600)},
        {"shorter", [&] { store.SetString("record", Large('d', 100)); }, Large('d', 100)},
        {"same size, small", [&] { store.SetString("record", Large('e', 100)); }, Large('e', 100)},
        {"an integer", [&] { store.SetInt("record", 1234); }, "1234"},
        {"a text of the integer's length", [&] { store.SetString("record", "abcd"); }, "abcd"},
        {"deleted", [&] { store.DeleteKey("record"); }, std::nullopt},
        {"back at the size it had", [&] { store.SetString("record", "wxyz"); }, "wxyz"},
        {"deleted and written again before the save",
         [&] {
             store.DeleteKey("record");
             store.SetString("record", "pqrs");
         },
         "pqrs"},
        {"everything deleted, then written at the same size",
         [&] {
             store.DeleteAll();
             store.SetString("record", "klmn");
         },
         "klmn"},
        {"the row taken away behind the store's back",
         [&] {
             Exec(file, "DELETE FROM prefs WHERE key = 'record'");
             store.SetString("record", "efgh");
         },
         "efgh"},
        {"the row changed behind the store's back",
         [&] {
             Exec(file, "UPDATE prefs SET value = 'zzzzzz' WHERE key = 'record'");
             store.SetString("record", "ijkl");
         },
         "ijkl"},
    };
    for (const Step& step : steps) {
        step.change();
        ASSERT_TRUE(store.Save()) << step.what;
        EXPECT_EQ(OnDisk(file, "record"), step.record) << step.what;
    }

    opened.store.reset();
    auto reopened = KeyValueStore::Open(dir.Path());
    ASSERT_TRUE(reopened.store) << reopened.error;
    EXPECT_EQ(reopened.store->GetString("record"), "ijkl");
    EXPECT_EQ(reopened.store->Keys(), std::vector<std::string>{"record"});
}

// A save that fails leaves the file as it was; what the store believes is on
// disk must not move on with it, or the retry would rewrite a row that is not
// there at the size it does not have.
TEST(KeyValueStoreRewriteTest, AFailedSaveIsRetriedWhole) {
    TempDataDir dir;
    const auto file = dir.Path() / KeyValueStore::FILE_NAME;
    auto opened = KeyValueStore::Open(dir.Path());
    ASSERT_TRUE(opened.store) << opened.error;
    KeyValueStore& store = *opened.store;
    WarningCapture warnings;

    store.SetString("record", Large('a'));
    ASSERT_TRUE(store.Save());
    // A second writer holding the file's write lock makes the save fail.
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetString("record", Large('b', 10));
    store.SetString("other", Large('o'));
    EXPECT_FALSE(store.Save());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store.SetString("record", Large('c', 10));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(OnDisk(file, "record"), Large('c', 10));
    EXPECT_EQ(OnDisk(file, "other"), Large('o'));
}

}  // namespace
