/*
 * Checks the key-value store through its file: what survives closing and reopening, and what
 * happens when the file is damaged, altered, locked or read-only. Most tests fill a store in a
 * temporary folder, change the file behind its back through RawDb or Overwrite, then open it again
 * and compare values, moved-aside copies and warnings. One folder admits one living store at a
 * time, so a test must let go of a store before it opens the next.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "KeyValueStoreFixture.h"
#include "platform/KeyValueStore.h"

using platform::KeyValueStore;
namespace fs = std::filesystem;

namespace {

// Reads in binary so that comparisons are byte for byte; a file that cannot be opened gives an
// empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Skips the -wal and -shm companions, so each database moved aside counts once. The directory
// order is unspecified, so index 0 is meaningful only after checking that there is exactly one
// copy.
std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// A raw connection to the store file, for what the game itself never does.
class RawDb {
  public:
    explicit RawDb(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    // Closing a connection rolls back its open transaction;
    // AFailedSaveKeepsTheChangesAndTheNextSaveWritesThem relies on this to release the write lock.
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    // Gives SQLite's storage class of the value, such as "integer" or "blob", or "missing" when
    // the key has no row.
    std::string TypeOf(const std::string& key) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "SELECT typeof(value) FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string type = "missing";
        if (sqlite3_step(stmt) == SQLITE_ROW)
            type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return type;
    }

  private:
    sqlite3* db_ = nullptr;
};

class KeyValueStoreTest : public ::testing::Test {
  protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed open
    // therefore returns null, and the caller must check before using it if it is to go on.
    std::unique_ptr<KeyValueStore> OpenStore() {
        auto opened = KeyValueStore::Open(dir.Path());
        EXPECT_TRUE(opened.store) << opened.error;
        return std::move(opened.store);
    }
    fs::path File() const { return dir.Path() / KeyValueStore::FILE_NAME; }
    // Writes `bytes` over the store file at `at`; returns the whole file as it is then.
    std::string Overwrite(std::streamoff at, const std::string& bytes) const {
        {
            // Opening for both reading and writing keeps the existing bytes, where writing alone
            // would truncate the file. The inner scope closes the stream, so the bytes are flushed
            // before the file is read back.
            std::fstream file(File(), std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(at);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        return ReadFile(File());
    }

    // These members outlive the stores a test body opens, so the folder goes only after the stores
    // have closed. The captured warnings add up over the whole test, not per store.
    TempDataDir dir;
    WarningCapture warnings;
};

TEST_F(KeyValueStoreTest, ValuesSurviveClosingAndReopening) {
    // The explicit length keeps the bytes after the NUL; without it the string would end at "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = OpenStore();
        // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an
        // int.
        store->SetInt("int", -2147483647 - 1);
        store->SetString("text", "Grüße");
        store->SetString("nul", withNul);
        store->SetInt("gone", 1);
        store->SetString("kind", "was text");
        ASSERT_TRUE(store->Save());
        // This deletion and the changes after it get no Save of their own, so they reach the file
        // only through the closing of the store.
        store->DeleteKey("gone");
        store->SetInt("kind", 7);          // a key may change kind
        store->SetString("unsaved", "x");  // written when the store closes
    }
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("int"), -2147483647 - 1);
    EXPECT_EQ(store->GetString("text"), "Grüße");
    EXPECT_EQ(store->GetString("nul"), withNul);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("kind"), 7);
    EXPECT_EQ(store->GetString("unsaved"), "x");
    // Keys come back sorted, not in the order they were set: "nul" was written after "text".
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"int", "kind", "nul", "text", "unsaved"}));
    EXPECT_TRUE(warnings.lines.empty());
}

TEST_F(KeyValueStoreTest, AValueOfTheOtherKindReadsAsTheDefault) {
    auto store = OpenStore();
    store->SetInt("number", 5);
    store->SetString("text", "5");
    // There is no conversion between kinds, not even for a text such as "5" that looks like a
    // number.
    EXPECT_EQ(store->GetString("number", "dflt"), "dflt");
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_EQ(store->GetInt("missing", 4), 4);
}

TEST_F(KeyValueStoreTest, DeleteAllReachesTheFileAndLaterWritesSurviveIt) {
    {
        auto store = OpenStore();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        ASSERT_TRUE(store->Save());
        store->DeleteAll();
        // Set after DeleteAll but saved together with it, so the save must clear the old rows
        // without losing this one.
        store->SetInt("c", 3);
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"c"}));
}

TEST_F(KeyValueStoreTest, KeysAreDataNotSql) {
    // Pasted into a statement, this key would end the string literal and the value list, then drop
    // the table.
    const std::string key = "x'); DROP TABLE prefs; --";
    {
        auto store = OpenStore();
        store->SetString(key, "v");
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    EXPECT_EQ(store->GetString(key), "v");
}

TEST_F(KeyValueStoreTest, ASecondCopyOnTheSameFolderIsRefusedWhileTheFirstLives) {
    auto first = OpenStore();
    auto second = KeyValueStore::Open(dir.Path());
    EXPECT_FALSE(second.store);
    EXPECT_NE(second.error.find("another copy"), std::string::npos) << second.error;
    EXPECT_EQ(second.error.find('\n'), std::string::npos);

    first.reset();
    EXPECT_TRUE(KeyValueStore::Open(dir.Path()).store);
}

TEST_F(KeyValueStoreTest, AFileThatIsNotADatabaseIsMovedAsideAndAFreshStoreStarted) {
    const std::string garbage = "this was never a database, but it may be the only copy of something";
    // The temporary stream closes at the end of the statement, so the garbage is on disk before
    // the store opens.
    std::ofstream(File(), std::ios::binary) << garbage;

    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Keys().empty());
    const auto copies = CorruptCopies(dir.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), garbage);
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find(copies[0].string()), std::string::npos) << warnings.lines[0];

    // The fresh store works and keeps what it is given.
    store->SetInt("coin", 1);
    EXPECT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("coin"), 1);
}

TEST_F(KeyValueStoreTest, AFileThatFailsItsIntegrityCheckIsMovedAside) {
    {
        auto store = OpenStore();
        // 300 values of 200 bytes make 60000 bytes, about 15 pages of 4096, so the damage at
        // offset 3 * 4096 = 12288 lands among pages in use.
        for (int i = 0; i < 300; ++i) store->SetString("key_" + std::to_string(i), std::string(200, 'v'));
        ASSERT_TRUE(store->Save());
    }
    // Overwrite the header of a b-tree page deep inside the file.
    const std::string damaged = Overwrite(3 * 4096, std::string(16, '\xff'));

    auto store = OpenStore();
    ASSERT_TRUE(store);
    const auto copies = CorruptCopies(dir.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), damaged);
    EXPECT_EQ(warnings.CountMentioning(copies[0].string()), 1u);
    // The rows on the pages that were not hit are still readable: the fresh
    // store starts with them, each exactly as it was, and keeps them.
    const auto kept = store->Keys();
    // How many rows survive depends on which page was hit, so the test asks only for some, and for
    // each of them to be intact.
    EXPECT_GT(kept.size(), 0u);
    for (const auto& key : kept) EXPECT_EQ(store->GetString(key), std::string(200, 'v')) << key;
    store.reset();
    // No Save was called on the fresh store, so the recovered rows must reach its file without
    // one.
    EXPECT_EQ(OpenStore()->Keys(), kept);
}

TEST_F(KeyValueStoreTest, AFileWhoseHeaderNamesAnUnknownFormatIsMovedAside) {
    {
        auto store = OpenStore();
        store->SetInt("coin", 7);
        ASSERT_TRUE(store->Save());
    }
    // The schema format number: SQLite refuses any it does not know.
    const std::string damaged = Overwrite(44, "\xff\xff\xff\xf3");

    auto store = OpenStore();
    ASSERT_TRUE(store);
    const auto copies = CorruptCopies(dir.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), damaged);
    store->SetInt("coin", 8);
    EXPECT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("coin"), 8);
}

TEST_F(KeyValueStoreTest, ARowOfAnUnreadableKindIsSkippedAndLeftInTheFileUntilWritten) {
    // Opening and closing once creates the file with its prefs table, which the raw insert needs.
    OpenStore().reset();
    {
        RawDb raw(File());
        ASSERT_EQ(
            raw.Exec("INSERT INTO prefs VALUES ('real', 1.5), ('blob', x'00ff'), ('wide', 1099511627776),"
                     " ('fine', 3)"),
            SQLITE_OK);
    }
    {
        auto store = OpenStore();
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"fine"}));
        for (const char* key : {"real", "blob", "wide"}) {
            EXPECT_EQ(warnings.CountMentioning(std::string("\"") + key + "\""), 1u) << key;
        }
        // Saving one new key and one skipped key shows that a save leaves alone the rows it was
        // not asked to write.
        store->SetInt("other", 1);
        store->SetInt("real", 2);
        ASSERT_TRUE(store->Save());
    }
    RawDb raw(File());
    EXPECT_EQ(raw.TypeOf("blob"), "blob");
    EXPECT_EQ(raw.TypeOf("wide"), "integer");
    EXPECT_EQ(raw.TypeOf("real"), "integer");  // written by the game: now its value
}

TEST_F(KeyValueStoreTest, AFailedSaveKeepsTheChangesAndTheNextSaveWritesThem) {
    auto store = OpenStore();
    store->SetInt("coin", 10);
    ASSERT_TRUE(store->Save());

    auto blocker = std::make_unique<RawDb>(File());
    // BEGIN IMMEDIATE takes the write lock at once without changing anything, so the store's save
    // fails while its file stays sound.
    ASSERT_EQ(blocker->Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    store->SetInt("coin", 20);
    EXPECT_FALSE(store->Save());
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(warnings.lines.size(), 1u);  // one warning for the run of failures, not one per save
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_EQ(store->GetInt("coin"), 20);

    // Destroying the connection ends its transaction and frees the lock.
    blocker.reset();
    EXPECT_TRUE(store->Save());
    EXPECT_FALSE(store->HasUnsavedChanges());
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("coin"), 20);
}

TEST_F(KeyValueStoreTest, AFolderThatCannotBeCreatedFailsWithOneLineAndWritesNothing) {
    const fs::path blocker = dir.Path() / "a-file";
    std::ofstream(blocker) << "x";
    // A path below a regular file cannot be created by any user, root included, so this test needs
    // no permission tricks.
    const fs::path inside = blocker / "data";

    auto opened = KeyValueStore::Open(inside);
    EXPECT_FALSE(opened.store);
    EXPECT_NE(opened.error.find(inside.string()), std::string::npos) << opened.error;
    EXPECT_EQ(opened.error.find('\n'), std::string::npos);
    EXPECT_EQ(ReadFile(blocker), "x");
}

TEST_F(KeyValueStoreTest, AFolderOrFileThatCannotBeWrittenFailsWithOneLineAndChangesNothing) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    {
        auto store = OpenStore();
        store->SetInt("coin", 5);
    }
    // Taken after the store has closed, as closing is what writes the coin.
    const std::string before = ReadFile(File());
    struct Case {
        const char* name;
        fs::path target;  // what is made read-only
    };
    // In the first case the store file itself stays writable and only its folder refuses new
    // files, so the two cases fail for different reasons.
    const Case cases[] = {{"read-only folder", dir.Path()}, {"read-only store file", File()}};
    for (const Case& c : cases) {
        // 0555 keeps reading and entering allowed, so only writing is refused.
        chmod(c.target.c_str(), 0555);
        auto opened = KeyValueStore::Open(dir.Path());
        // Restored before the next case, so that the two do not add up, and so that the folder can
        // be deleted at the end.
        chmod(c.target.c_str(), 0755);
        EXPECT_FALSE(opened.store) << c.name;
        EXPECT_NE(opened.error.find("cannot be written"), std::string::npos)
            << c.name << ": " << opened.error;
        EXPECT_EQ(opened.error.find('\n'), std::string::npos) << c.name;
        EXPECT_EQ(ReadFile(File()), before) << c.name;
    }
    EXPECT_EQ(OpenStore()->GetInt("coin"), 5);
}

}  // namespace

namespace {

// Schema objects that would run on the game's own writes: wipe the progress
// at the first save, or make every save of a session fail.
const char* const FOREIGN_SCHEMAS[] = {
    "CREATE TRIGGER t AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END",
    "CREATE TRIGGER t BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END",
    "CREATE VIEW v AS SELECT * FROM prefs",
};

}  // namespace

TEST_F(KeyValueStoreTest, AStoreWhoseSchemaRunsCodeIsMovedAsideWithItsRowsCarriedOver) {
    // The rounds share one folder, so copies from earlier rounds remain and the count is compared
    // with the one taken just before reopening.
    for (const char* schema : FOREIGN_SCHEMAS) {
        SCOPED_TRACE(schema);
        {
            auto store = OpenStore();
            store->SetInt("coin", 5000);
            store->SetString("board", "[1,2,3]");
            ASSERT_TRUE(store->Save());
        }
        {
            RawDb raw(File());
            ASSERT_EQ(raw.Exec(schema), SQLITE_OK);
        }
        const size_t asideBefore = CorruptCopies(dir.Path()).size();
        {
            auto store = OpenStore();
            ASSERT_TRUE(store);
            EXPECT_EQ(CorruptCopies(dir.Path()).size(), asideBefore + 1) << "the file was moved aside";
            EXPECT_EQ(store->GetInt("coin"), 5000);
            // Changes a key that was carried over and adds a new one, since the triggers above
            // hook updates as well as inserts.
            store->SetInt("coin", 6000);
            store->SetInt("ruby", 3);
            ASSERT_TRUE(store->Save()) << "the fresh store takes the game's writes";
        }
        auto store = OpenStore();
        EXPECT_EQ(store->GetInt("coin"), 6000);
        EXPECT_EQ(store->GetInt("ruby"), 3);
        // The board was not set again after the move, so finding it here shows that the
        // carried-over rows were written to the fresh file.
        EXPECT_EQ(store->GetString("board"), "[1,2,3]");
        // Empties the store so that the next round starts without this round's rows.
        store->DeleteAll();
        ASSERT_TRUE(store->Save());
    }
}

TEST_F(KeyValueStoreTest, TheJournalShrinksBackOnceTheCheckpointsCatchUp) {
    auto store = OpenStore();
    // SQLite names a database's write-ahead log by adding -wal to the file name.
    const fs::path journal = File().string() + "-wal";
    const auto size = [&] {
        std::error_code ec;
        const auto bytes = fs::file_size(journal, ec);
        // A journal that does not exist counts as 0 bytes, which is within the limit.
        return ec ? uintmax_t{0} : bytes;
    };
    // A burst like a headless hour: far faster than the checkpoints.
    for (int n = 0; n < 3000; ++n) {
        // The leading number makes each value differ from the last, so every save has something to
        // write: over 9000000 bytes of values in the whole burst.
        store->SetString("record", std::to_string(n) + std::string(3000, 'r'));
        store->SetInt("coin", n);
        ASSERT_TRUE(store->Save());
    }
    // Then saves at a player's pace: the journal comes back to its limit.
    bool small = false;
    // Ends at the first small reading; a journal that never shrinks costs 1000 sleeps of 10 ms, at
    // least 10 seconds, before the test fails.
    for (int n = 0; n < 1000 && !small; ++n) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The burst left coin at 2999 and this loop counts from 0, so each save carries a real
        // change.
        store->SetInt("coin", n);
        ASSERT_TRUE(store->Save());
        // 256 KiB plus 64 KiB of slack, 327680 bytes in all.
        small = size() <= 256 * 1024 + 64 * 1024;
    }
    EXPECT_TRUE(small) << "the journal stays at " << size() << " bytes";
}
