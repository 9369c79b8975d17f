// The preference store's journal is copied back into its file on a thread of
// its own; these check that it is, that the journal stays bounded however
// fast the game writes, and that nothing written is lost on the way.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "KeyValueStoreFixture.h"
#include "platform/KeyValueStore.h"
#include "platform/WalCheckpointer.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr int PAGE = 4096;

uintmax_t JournalBytes(const fs::path& db) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(db.string() + "-wal", ec);
    return ec ? 0 : size;
}

// A raw WAL connection with one table, as the store has.
class Connection {
  public:
    explicit Connection(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS t (k INTEGER PRIMARY KEY, v)",
                     nullptr, nullptr, nullptr);
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* Db() const { return db_; }
    // One commit that changes about one page.
    void Write(int n) {
        const std::string sql =
            "INSERT OR REPLACE INTO t VALUES (1, '" + std::to_string(n) + std::string(3000, 'x') + "')";
        sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    }
    std::string Read() {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "SELECT v FROM t WHERE k = 1", -1, &stmt, nullptr);
        std::string value;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return value.substr(0, value.find('x'));
    }

  private:
    sqlite3* db_ = nullptr;
};

// Frames in the journal now, as a checkpoint of this connection finds them.
int JournalFrames(sqlite3* db) {
    int frames = -1, copied = -1;
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
    return frames;
}

TEST(WalCheckpointerTest, TheThreadCheckpointsAndTheJournalStartsOverAfterIt) {
    TempDataDir dir;
    const fs::path file = dir.Path() / "db.sqlite3";
    Connection store(file);
    auto checkpointer = WalCheckpointer::Start(store.Db(), file);
    ASSERT_NE(checkpointer, nullptr);
    int n = 0;
    while (JournalBytes(file) < uintmax_t{WalCheckpointer::FRAMES + 200} * (PAGE + 24)) store.Write(n++);
    // Commits landing while it ran leave the journal unfinished; the next one
    // past the threshold wakes the thread again. Once a checkpoint has run with
    // no commit landing, the commit after it starts the journal over.
    const auto idle = [&] {
        int runs = -1;
        for (int waited = 0; waited < 100 && (checkpointer->Runs() == 0 || checkpointer->Runs() != runs);
             ++waited) {
            runs = checkpointer->Runs();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return runs;
    };
    EXPECT_GE(idle(), 1) << "the thread checkpointed";
    store.Write(n++);
    idle();
    store.Write(n++);
    EXPECT_LT(JournalFrames(store.Db()), 10) << "the journal started over";
    checkpointer.reset();
    EXPECT_EQ(store.Read(), std::to_string(n - 1));
}

TEST(WalCheckpointerTest, WritesFasterThanTheDiskStillKeepTheJournalBoundedAndLoseNothing) {
    TempDataDir dir;
    {
        auto opened = KeyValueStore::Open(dir.Path());
        ASSERT_TRUE(opened.store) << opened.error;
        KeyValueStore& store = *opened.store;
        // Two values too large for a page of their own, like the board record
        // and its backup, rewritten with every save, as fast as it goes.
        for (int n = 0; n < 6000; ++n) {
            store.SetString("record", std::to_string(n) + std::string(3000, 'r'));
            store.SetString("backup", std::to_string(n - 1) + std::string(3000, 'b'));
            store.SetInt("coin", n);
            ASSERT_TRUE(store.Save());
        }
        // What lands while the thread's checkpoint finishes comes on top.
        EXPECT_LT(JournalBytes(dir.Path() / KeyValueStore::FILE_NAME),
                  uintmax_t{2} * WalCheckpointer::CATCH_UP_FRAMES * (PAGE + 24));
    }
    auto reopened = KeyValueStore::Open(dir.Path());
    ASSERT_TRUE(reopened.store) << reopened.error;
    EXPECT_EQ(reopened.store->GetInt("coin"), 5999);
    EXPECT_EQ(reopened.store->GetString("record").substr(0, 4), "5999");
}

}  // namespace
