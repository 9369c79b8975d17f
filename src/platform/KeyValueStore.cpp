#include "platform/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/Log.h"
#include "platform/WalCheckpointer.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

enum class Outcome { Ok, Unreadable, Failed };

struct Loaded {
    Outcome outcome = Outcome::Failed;
    std::string error;
    int code = SQLITE_OK;  // of the failure
    sqlite3* db = nullptr;
    std::map<std::string, KeyValueStore::Value> values;
};

// Once the file is open, a plain error means its bytes are not a store this
// SQLite can read (a header naming an unknown format, a schema that does not
// parse), not that the disk or the folder failed.
bool IsUnreadable(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_FORMAT || primary == SQLITE_SCHEMA;
}

std::string Describe(sqlite3* db, int rc) {
    return db != nullptr && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// A full disk, or one that cannot even give the shared-memory index its
// few pages: the file itself may be perfectly readable.
bool IsShortOfSpace(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

Loaded Fail(Loaded& loaded, int rc, std::string what) {
    loaded.outcome = IsUnreadable(rc) ? Outcome::Unreadable : Outcome::Failed;
    loaded.code = rc;
    loaded.error = std::move(what) + ": " + Describe(loaded.db, rc);
    sqlite3_close(loaded.db);
    loaded.db = nullptr;
    return std::move(loaded);
}

// Runs a pragma that answers with one text row.
int PragmaText(sqlite3* db, const char* sql, std::string& answer) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(stmt, 0);
        answer = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

#define JOURNAL_LIMIT "262144"

// The first thing in a store's schema that the game did not make (a trigger
// would run on every save: wipe the rows, or abort every write), or nothing.
constexpr const char* FOREIGN_SCHEMA =
    "SELECT type || ' ' || quote(name) FROM sqlite_schema WHERE NOT ("
    "(type = 'table' AND name IN ('prefs', 'prefs_aside')) OR "
    "(type = 'index' AND name LIKE 'sqlite_autoindex_prefs%')) LIMIT 1";

// `exclusive`: keep the file locked for the whole run, which lets the WAL
// journal work without its shared-memory file (for a disk too full to make
// one); the folder lock already keeps every other copy of the game out.
Loaded LoadDatabase(const fs::path& file, bool exclusive) {
    Loaded loaded;
    int rc = sqlite3_open_v2(file.c_str(), &loaded.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(loaded, rc, "cannot open " + file.string());
    if (sqlite3_db_readonly(loaded.db, "main") == 1) {
        return Fail(loaded, SQLITE_READONLY, "the store file " + file.string() + " cannot be written");
    }
    // The folder lock keeps every other writer out, so a busy file is only
    // ever a short-lived reader; do not stall the frame loop waiting for it.
    sqlite3_busy_timeout(loaded.db, 100);
    if (exclusive) {
        std::string mode;
        rc = PragmaText(loaded.db, "PRAGMA locking_mode=EXCLUSIVE", mode);
        if (rc != SQLITE_OK) return Fail(loaded, rc, "cannot set up " + file.string());
    }

    // The file is the player's to edit: nothing in its schema may run code of
    // its own on the game's writes.
    sqlite3_db_config(loaded.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    std::string check;
    // The whole check, not the quick one: a table whose keys are out of order
    // passes the quick check, and a write to it does not read back.
    rc = PragmaText(loaded.db, "PRAGMA integrity_check", check);
    if (rc != SQLITE_OK) return Fail(loaded, rc, "cannot check " + file.string());
    if (check != "ok") return Fail(loaded, SQLITE_CORRUPT, "integrity check of " + file.string() + " failed");
    std::string foreign;
    rc = PragmaText(loaded.db, FOREIGN_SCHEMA, foreign);
    if (rc != SQLITE_OK) return Fail(loaded, rc, "cannot check " + file.string());
    if (!foreign.empty()) {
        return Fail(loaded, SQLITE_CORRUPT, "the schema of " + file.string() + " holds " + foreign);
    }

    std::string mode;
#ifdef __EMSCRIPTEN__
    // The browser's storage copies changed files one by one, so a WAL and
    // its database could be kept from different commits; with a rollback
    // journal that is deleted at commit the database file alone is always a
    // committed state.
    rc = PragmaText(loaded.db, "PRAGMA journal_mode=DELETE", mode);
#else
    rc = PragmaText(loaded.db, "PRAGMA journal_mode=WAL", mode);
#endif
    if (rc != SQLITE_OK) return Fail(loaded, rc, "cannot set up " + file.string());
    // In WAL mode NORMAL keeps every commit atomic and the file consistent
    // after a crash; only the last few commits may be lost to a power cut,
    // which is the price of saving on every coin without an fsync each time.
    rc = sqlite3_exec(
        loaded.db,
        "PRAGMA synchronous=NORMAL;"
        // The journal starts over after each checkpoint; without a limit its
        // file keeps the size of its longest run (megabytes for a store of
        // a few pages).
        "PRAGMA journal_size_limit=" JOURNAL_LIMIT
        ";"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS prefs_aside (key TEXT NOT NULL, value, UNIQUE (key, value));",
        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(loaded, rc, "cannot set up " + file.string());

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(loaded.db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    // A prefs table of some other shape is not a store we can read.
    if (rc != SQLITE_OK)
        return Fail(loaded, (rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc,
                    "cannot read " + file.string());
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = sqlite3_column_text(stmt, 0);
        const std::string key(keyText != nullptr ? reinterpret_cast<const char*>(keyText) : "",
                              static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        const int type = sqlite3_column_type(stmt, 1);
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(stmt, 1);
            if (number >= std::numeric_limits<int32_t>::min() &&
                number <= std::numeric_limits<int32_t>::max()) {
                loaded.values.emplace(key, static_cast<int32_t>(number));
                continue;
            }
        } else if (type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            loaded.values.emplace(key, std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 1))));
            continue;
        }
        // Left in the file as it is: nothing is lost unless the game writes this key again.
        Log::Warn("preference \"{}\" in {} is neither a 32-bit integer nor a text; ignoring it", key,
                  file.string());
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Fail(loaded, rc, "cannot read " + file.string());
    loaded.outcome = Outcome::Ok;
    return loaded;
}

// Whether rows can be read from `at` on (the page it leads to is there).
// Each look costs one of `budget`; with none left nothing is readable, which
// caps the time spent on a file that is nothing but holes.
bool ReadableFrom(sqlite3_stmt* seek, const std::string& at, int& budget) {
    if (--budget < 0) return false;
    sqlite3_bind_text(seek, 1, at.data(), static_cast<int>(at.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(seek);
    sqlite3_reset(seek);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// Where reading can go on after a lost page: the smallest key (to within its
// last byte) above `lo` from which rows can be read, found by ever bigger
// steps until one lands past the hole, then by narrowing down between the
// last step that fell in and the first that did not. None when every page
// after `lo` is lost.
std::optional<std::string> PastTheHole(sqlite3_stmt* seek, std::string lo, int& budget) {
    // Keys are looked at to this depth only: a damaged page can hold a key
    // of megabytes, and a step for each of its bytes would cost their square.
    constexpr size_t DEEPEST = 24;
    const std::string from = lo;
    std::optional<std::string> hi;
    // Each step is made when it is tried: most holes are passed by the first.
    const auto tryStep = [&](std::string step) {
        if (ReadableFrom(seek, step, budget))
            hi = std::move(step);
        else
            lo = std::move(step);
    };
    for (size_t n = std::min(from.size(), DEEPEST); !hi && budget > 0 && n-- > 1;) {
        if (static_cast<unsigned char>(from[n]) == 0xff) continue;
        std::string step = from.substr(0, n + 1);
        ++step[n];
        tryStep(std::move(step));
    }
    for (int b = from.empty() ? 1 : static_cast<unsigned char>(from[0]) + 1; !hi && budget > 0 && b < 256;
         ++b)
        tryStep(std::string(1, static_cast<char>(b)));
    if (!hi) return std::nullopt;
    while (lo.size() < DEEPEST) {
        std::string child = lo + '\x01';
        bool fellIn = false;
        for (int b = 1; b < 256 && budget > 0 && child < *hi; child.back() = static_cast<char>(++b)) {
            if (ReadableFrom(seek, child, budget)) {
                hi = child;
                break;
            }
            lo = child;
            fellIn = true;
        }
        if (!fellIn) break;
    }
    return hi;
}

// The rows of an unreadable store that can still be read: a store cut short
// or damaged in a page still has its other pages. The rows are read in key
// order; where a page is lost the reading jumps past it and goes on.
std::map<std::string, KeyValueStore::Value> Salvage(const fs::path& file) {
    std::map<std::string, KeyValueStore::Value> rows;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* seek = nullptr;
    const char* sql = "SELECT key, value FROM prefs WHERE key >= ?1 ORDER BY key";
    // A file shorter than its header says is refused outright unless the
    // schema is taken as it stands; the connection only reads.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr) == SQLITE_OK &&
        // One read transaction for the whole salvage rather than a lock and
        // an unlock for each of its many looks.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &seek, nullptr) == SQLITE_OK) {
        std::optional<std::string> from = std::string();  // the whole table at first
        int budget = 20000;  // looks past holes: a fraction of a second even for a file of nothing but holes
        // Every hole is passed upwards, so this ends.
        while (from) {
            sqlite3_bind_text(read, 1, from->data(), static_cast<int>(from->size()), SQLITE_STATIC);
            std::string last = *from;
            int rc;
            while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
                const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
                if (keyText == nullptr) continue;
                last.assign(keyText, static_cast<size_t>(sqlite3_column_bytes(read, 0)));
                const int type = sqlite3_column_type(read, 1);
                const sqlite3_int64 number = sqlite3_column_int64(read, 1);
                if (type == SQLITE_INTEGER && number >= std::numeric_limits<int32_t>::min() &&
                    number <= std::numeric_limits<int32_t>::max()) {
                    rows.emplace(last, static_cast<int32_t>(number));
                } else if (type == SQLITE_TEXT) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read, 1));
                    rows.emplace(last, std::string(text, static_cast<size_t>(sqlite3_column_bytes(read, 1))));
                }
            }
            sqlite3_reset(read);
            from = rc == SQLITE_DONE ? std::nullopt : PastTheHole(seek, last + '\0', budget);
        }
    }
    sqlite3_finalize(read);
    sqlite3_finalize(seek);
    sqlite3_close(db);
    return rows;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves the unreadable file (and its journal files) aside; returns where it went.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const std::string stamp = TimeStamp();
    fs::path target = file.string() + ".corrupt-" + stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) {
        target = file.string() + ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    fs::rename(file, target, ec);
    if (ec) {
        error = "cannot move the unreadable " + file.string() + " aside: " + ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = file.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, target.string() + suffix, ec);
    }
    return target;
}

}  // namespace

KeyValueStore::Opened KeyValueStore::Open(const fs::path& dataDir) {
    const std::string dir = dataDir.string();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) return {nullptr, "cannot create the data folder " + dir + ": " + ec.message()};
    if (!fs::is_directory(dataDir, ec)) return {nullptr, "the data folder " + dir + " is not a folder"};
    if (access(dataDir.c_str(), W_OK) != 0) {
        return {nullptr, "the data folder " + dir + " cannot be written: " + std::strerror(errno)};
    }

    const fs::path lockPath = dataDir / LOCK_NAME;
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return {nullptr, "the data folder " + dir + " cannot be written: " + std::strerror(errno)};
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return {nullptr, "another copy of the game is already using the data folder " + dir};
        return {nullptr, "cannot lock the data folder " + dir + ": " + std::strerror(err)};
    }

    const fs::path file = dataDir / FILE_NAME;
    Loaded loaded;
#ifdef __EMSCRIPTEN__
    bool exclusive = true;  // one tab at a time, which the page sees to; no checkpointer thread
#else
    bool exclusive = false;
#endif
    if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
        // Something else stands where the store belongs (a folder, say):
        // it is moved aside like an unreadable store, not deleted.
        loaded.outcome = Outcome::Unreadable;
        loaded.error = "it is not a file";
    } else {
        loaded = LoadDatabase(file, exclusive);
        if (loaded.outcome == Outcome::Failed && IsShortOfSpace(loaded.code)) {
            exclusive = true;
            loaded = LoadDatabase(file, exclusive);
        }
    }
    std::map<std::string, Value> salvaged;
    if (loaded.outcome == Outcome::Unreadable) {
        salvaged = Salvage(file);
        std::string error;
        const auto aside = MoveAside(file, error);
        if (!aside) {
            ::close(fd);
            return {nullptr, error};
        }
        Log::Warn(
            "the preference store {} could not be read ({}); it was moved to {} and a fresh store started{}",
            file.string(), loaded.error, aside->string(),
            salvaged.empty()
                ? std::string()
                : " with the " + std::to_string(salvaged.size()) + " values that could still be read");
        loaded = LoadDatabase(file, exclusive);
    }
    if (loaded.outcome != Outcome::Ok) {
        ::close(fd);
        return {nullptr, loaded.error};
    }

    std::unique_ptr<KeyValueStore> store(new KeyValueStore(file, fd, loaded.db, std::move(loaded.values)));
    const int rc1 =
        sqlite3_prepare_v3(store->db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                           SQLITE_PREPARE_PERSISTENT, &store->upsert_, nullptr);
    const int rc2 = sqlite3_prepare_v3(store->db_, "DELETE FROM prefs WHERE key = ?1", -1,
                                       SQLITE_PREPARE_PERSISTENT, &store->delete_, nullptr);
    const int rc5 = sqlite3_prepare_v3(store->db_, "UPDATE prefs SET value = ?2 WHERE key = ?1", -1,
                                       SQLITE_PREPARE_PERSISTENT, &store->update_, nullptr);
    const int rc3 =
        sqlite3_prepare_v3(store->db_, "INSERT OR IGNORE INTO prefs_aside (key, value) VALUES (?1, ?2)", -1,
                           SQLITE_PREPARE_PERSISTENT, &store->keepAside_, nullptr);
    int rc4 = SQLITE_OK;
    for (auto [sql, stmt] :
         {std::pair{"BEGIN IMMEDIATE", &store->begin_}, std::pair{"COMMIT", &store->commit_},
          std::pair{"ROLLBACK", &store->rollback_}}) {
        if (rc4 == SQLITE_OK)
            rc4 = sqlite3_prepare_v3(store->db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    }
    if (rc1 != SQLITE_OK || rc2 != SQLITE_OK || rc3 != SQLITE_OK || rc4 != SQLITE_OK || rc5 != SQLITE_OK) {
        return {nullptr, "cannot set up " + file.string() + ": " + sqlite3_errmsg(store->db_)};
    }
    // Without the shared-memory index (exclusive) no second connection can
    // read the journal: the store's own connection checkpoints then.
    if (!exclusive) store->checkpointer_ = WalCheckpointer::Start(store->db_, file);
    if (!salvaged.empty()) {
        for (auto& [key, value] : salvaged) {
            store->values_[key] = std::move(value);
            store->MarkDirty(key);
        }
        store->Save();
    }
    return {std::move(store), {}};
}

KeyValueStore::KeyValueStore(fs::path file, int lockFd, sqlite3* db, std::map<std::string, Value> values)
    : file_(std::move(file)), lockFd_(lockFd), db_(db), values_(std::move(values)) {
    for (const auto& [key, value] : values_) {
        if (const auto* text = std::get_if<std::string>(&value)) textOnDisk_.emplace(key, text->size());
    }
}

KeyValueStore::~KeyValueStore() {
    checkpointer_.reset();  // the last connection to close checkpoints what is left
    if (HasUnsavedChanges() && upsert_ != nullptr && update_ != nullptr && delete_ != nullptr &&
        keepAside_ != nullptr && begin_ != nullptr && commit_ != nullptr && rollback_ != nullptr)
        Save();
    sqlite3_finalize(upsert_);
    sqlite3_finalize(update_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(keepAside_);
    for (sqlite3_stmt* stmt : {begin_, commit_, rollback_}) sqlite3_finalize(stmt);
    sqlite3_close(db_);
    ::close(lockFd_);
}

bool KeyValueStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    MarkDirty(key);
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

void KeyValueStore::SetInt(const std::string& key, int32_t value) {
    values_[key] = value;
    MarkDirty(key);
}

int32_t KeyValueStore::GetInt(const std::string& key, int32_t defaultValue) const {
    const Value* value = Find(key);
    const auto* number = value != nullptr ? std::get_if<int32_t>(value) : nullptr;
    return number != nullptr ? *number : defaultValue;
}

void KeyValueStore::SetString(const std::string& key, std::string value) {
    values_[key] = std::move(value);
    MarkDirty(key);
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const Value* value = Find(key);
    const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return text != nullptr ? *text : defaultValue;
}

const KeyValueStore::Value* KeyValueStore::Find(const std::string& key) const {
    const auto it = values_.find(key);
    return it != values_.end() ? &it->second : nullptr;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

void KeyValueStore::KeepAside(const std::string& key) {
    if (const Value* value = Find(key)) aside_.emplace_back(key, *value);
}

std::vector<std::pair<std::string, KeyValueStore::Value>> KeyValueStore::KeptAside() const {
    std::vector<std::pair<std::string, Value>> kept;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs_aside ORDER BY rowid", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (key == nullptr) continue;
            if (sqlite3_column_type(stmt, 1) == SQLITE_INTEGER) {
                kept.emplace_back(key, static_cast<int32_t>(sqlite3_column_int64(stmt, 1)));
            } else {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                kept.emplace_back(
                    key, std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 1))));
            }
        }
    }
    sqlite3_finalize(stmt);
    kept.insert(kept.end(), aside_.begin(), aside_.end());
    return kept;
}

void KeyValueStore::MarkDirty(const std::string& key) {
    dirty_.insert(key);
}

bool KeyValueStore::Save() {
    if (!HasUnsavedChanges()) return true;
    const std::string error = WriteChanges();
    if (error.empty()) {
        dirty_.clear();
        aside_.clear();
        clearAll_ = false;
        if (saveFailing_) Log::Info("preferences saved to {} again", file_.string());
        saveFailing_ = false;
        return true;
    }
    if (!saveFailing_) {
        Log::Warn("cannot save the preferences to {}: {}; keeping the changes to try again", file_.string(),
                  error);
    }
    saveFailing_ = true;
    return false;
}

std::string KeyValueStore::WriteChanges() {
    const auto run = [](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    };
    if (!run(begin_)) return sqlite3_errmsg(db_);
    bool ok = !clearAll_ || sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
    // What is kept aside goes in the same write as whatever replaces it.
    for (auto it = aside_.begin(); ok && it != aside_.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_bind_text(keepAside_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const auto* number = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(keepAside_, 2, *number);
        } else {
            const auto& text = std::get<std::string>(value);
            sqlite3_bind_text(keepAside_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        ok = sqlite3_step(keepAside_) == SQLITE_DONE;
        sqlite3_reset(keepAside_);
        sqlite3_clear_bindings(keepAside_);
    }
    // The same text size as on disk (the board record with one durability
    // changed, a balance): the row is rewritten where it stands.
    const auto sameSizeOnDisk = [this](const std::string& key, const std::string& text) {
        if (clearAll_) return false;
        const auto it = textOnDisk_.find(key);
        return it != textOnDisk_.end() && it->second == text.size();
    };
    const auto step = [](sqlite3_stmt* stmt, const std::string& key, const Value* value) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value != nullptr) {
            if (const auto* number = std::get_if<int32_t>(value)) {
                sqlite3_bind_int(stmt, 2, *number);
            } else {
                const auto& text = std::get<std::string>(*value);
                sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        const bool done = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return done;
    };
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        const std::string& key = *it;
        const Value* value = Find(key);
        const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
        if (text != nullptr && sameSizeOnDisk(key, *text)) {
            ok = step(update_, key, value);
            // A row that is not there after all (changed behind the store's
            // back) is written whole.
            if (ok && sqlite3_changes(db_) == 0) ok = step(upsert_, key, value);
        } else {
            ok = step(value != nullptr ? upsert_ : delete_, key, value);
        }
    }
    if (ok && run(commit_)) {
        ++commits_;
        if (clearAll_) textOnDisk_.clear();
        for (const std::string& key : dirty_) {
            const Value* value = Find(key);
            const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
            if (text != nullptr) {
                textOnDisk_.insert_or_assign(key, text->size());
            } else {
                textOnDisk_.erase(key);
            }
        }
        return {};
    }
    // Keep the message of the failure, not of the rollback.
    std::string error = sqlite3_errmsg(db_);
    if (error.empty() || error == "not an error") error = "unknown error";
    run(rollback_);
    return error;
}

}  // namespace platform
