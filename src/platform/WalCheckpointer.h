#pragma once
// Copies the preference store's WAL journal back into its file on a thread of
// its own. A checkpoint syncs the disk twice (several milliseconds), and the
// game writes the store on every paying shot: left to SQLite, the commit that
// crosses the journal's threshold would wait for both syncs and drop a frame
// every half minute or so of play. Here the store's connection never
// checkpoints; its commits only tell this thread when the journal has grown,
// and a second connection of its own does the copying. What reaches the disk,
// and when it is safe there, is exactly what SQLite's own checkpoints give.
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace platform {

class WalCheckpointer {
  public:
    // Journal frames (pages) after which a checkpoint runs. A save writes the
    // same few pages again and again, so a checkpoint has little to copy
    // however often it runs; a short journal keeps the file small.
    static constexpr int FRAMES = 64;
    // A journal this long means the commits come faster than checkpoints
    // finish (a headless game playing hours in seconds: a checkpoint only
    // empties the journal if no commit lands while it runs). The committing
    // connection then checkpoints itself, as SQLite's own checkpoints do.
    static constexpr int CATCH_UP_FRAMES = 4000;

    // Takes the checkpoints over from `store`, a WAL connection to `file`.
    // Null, with `store` left checkpointing as before, when no second
    // connection or thread can be had.
    static std::unique_ptr<WalCheckpointer> Start(sqlite3* store, const std::filesystem::path& file);
    // Lets a checkpoint under way finish, stops the thread and gives the
    // checkpoints back to the store's connection.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Checkpoints run so far (for tests).
    int Runs() const;

  private:
    WalCheckpointer(sqlite3* store, sqlite3* own);
    static int OnCommit(void* self, sqlite3* db, const char* name, int frames);
    void Run();

    sqlite3* store_;
    sqlite3* own_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool running_ = false;
    bool stop_ = false;
    int runs_ = 0;
    std::thread thread_;
};

}  // namespace platform
