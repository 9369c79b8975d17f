#include "platform/WalCheckpointer.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

namespace platform {

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(sqlite3* store, const std::filesystem::path& file) {
    if (store == nullptr || sqlite3_threadsafe() == 0) return nullptr;
    sqlite3* own = nullptr;
    if (sqlite3_open_v2(file.c_str(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(own);
        return nullptr;
    }
    // A checkpoint that meets a reader gives up and waits for the next commit;
    // it never holds the game's writes up.
    sqlite3_busy_timeout(own, 0);
    // A connection reads the file (and sees its journal) only when first
    // used; until then a checkpoint through it does nothing.
    std::string mode;
    sqlite3_exec(
        own, "PRAGMA journal_mode",
        [](void* out, int, char** values, char**) {
            if (values[0] != nullptr) *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &mode, nullptr);
    if (mode != "wal") {
        sqlite3_close(own);
        return nullptr;
    }
    std::unique_ptr<WalCheckpointer> checkpointer(new WalCheckpointer(store, own));
    try {
        checkpointer->thread_ = std::thread([c = checkpointer.get()] { c->Run(); });
    } catch (const std::system_error&) {
        // Without the thread the store's connection keeps doing it itself.
        return nullptr;
    }
    // Replaces the hook of SQLite's automatic checkpoints.
    sqlite3_wal_hook(store, &WalCheckpointer::OnCommit, checkpointer.get());
    return checkpointer;
}

WalCheckpointer::WalCheckpointer(sqlite3* store, sqlite3* own) : store_(store), own_(own) {}

WalCheckpointer::~WalCheckpointer() {
    if (thread_.joinable()) {
        sqlite3_wal_autocheckpoint(store_, FRAMES);  // also drops our hook
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    sqlite3_close(own_);
}

int WalCheckpointer::Runs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return runs_;
}

// Called by SQLite on the committing (game) thread after every commit, with
// the journal's length.
int WalCheckpointer::OnCommit(void* self, sqlite3* db, const char* name, int frames) {
    auto* c = static_cast<WalCheckpointer*>(self);
    if (frames >= CATCH_UP_FRAMES) {
        // Copies everything: the next commit starts the journal over. Never
        // while the thread's checkpoint runs: waiting for it would sleep in
        // the busy handler's steps of milliseconds, and the thread copies
        // most of the journal anyway; a commit after it does the rest. The
        // lock keeps the thread from starting one meanwhile.
        std::lock_guard<std::mutex> lock(c->mutex_);
        if (!c->running_) sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
        return SQLITE_OK;
    }
    if (frames < FRAMES) return SQLITE_OK;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(c->mutex_);
        wake = !c->due_ && !c->running_;
        c->due_ = true;
    }
    if (wake) c->wake_.notify_one();  // a system call: only when the thread sleeps
    return SQLITE_OK;
}

void WalCheckpointer::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return due_ || stop_; });
        if (stop_) return;
        due_ = false;
        running_ = true;
        lock.unlock();
        // Passive: copies what no reader still needs and never waits for the
        // writer; a journal it could not empty is tried again at the next
        // commit past the threshold.
        int logFrames = 0, copied = 0;
        sqlite3_wal_checkpoint_v2(own_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
        lock.lock();
        running_ = false;
        ++runs_;
    }
}

}  // namespace platform
