#pragma once
// The platform preference store: string keys mapping to a 32-bit integer or a
// string, kept in one SQLite file (prefs.sqlite3, WAL journal) in the data
// folder. Everything is loaded at open and served from memory; Set and Delete
// change memory at once and Save() writes what changed in one transaction, so
// a crash leaves either the old or the new values on disk, never a mix.
//
// A store object holds an exclusive lock on its folder for as long as it
// lives, so two copies of the game never interleave their writes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class WalCheckpointer;

class KeyValueStore {
  public:
    using Value = std::variant<int32_t, std::string>;

    struct Opened {
        std::unique_ptr<KeyValueStore> store;  // null when the open failed
        std::string error;                     // one line saying why
    };

    static constexpr const char* FILE_NAME = "prefs.sqlite3";
    static constexpr const char* LOCK_NAME = "prefs.lock";

    // Creates the folder if needed. A file that is not a readable store is
    // moved aside (name + ".corrupt-" + time stamp) and a fresh one started.
    static Opened Open(const std::filesystem::path& dataDir);

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    // Writes what is still unsaved, then lets the folder go.
    ~KeyValueStore();

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    void SetInt(const std::string& key, int32_t value);
    // The default also when the key holds a string.
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    void SetString(const std::string& key, std::string value);
    // The default also when the key holds an integer.
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    // The value whatever its kind; null when the key is missing.
    const Value* Find(const std::string& key) const;
    std::vector<std::string> Keys() const;

    // Copies what is stored under `key` into the file's side table, which the
    // game never reads: a value the game could not make sense of survives
    // the game writing that key again, for whoever can still read it. It
    // reaches the disk with the next Save; the same value is kept once.
    void KeepAside(const std::string& key);
    // Everything kept aside so far, in the order it was kept.
    std::vector<std::pair<std::string, Value>> KeptAside() const;

    // Writes the changes since the last successful Save. On failure a warning
    // is logged and the changes stay pending, so the next Save tries again.
    bool Save();
    bool HasUnsavedChanges() const { return clearAll_ || !dirty_.empty() || !aside_.empty(); }

    const std::filesystem::path& FilePath() const { return file_; }
    // Transactions written so far: the web build copies the file to the
    // browser's storage after a frame that wrote.
    uint64_t Commits() const { return commits_; }

  private:
    KeyValueStore(std::filesystem::path file, int lockFd, sqlite3* db, std::map<std::string, Value> values);
    void MarkDirty(const std::string& key);
    std::string WriteChanges();  // empty when it worked, else why not

    std::filesystem::path file_;
    int lockFd_;
    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
    // Rewrites a row in place: for a value the same size as the one on disk
    // SQLite then overwrites its pages where they are, instead of freeing and
    // taking back the overflow pages of a large value (and writing the file's
    // header page with them) on every save.
    sqlite3_stmt* update_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* keepAside_ = nullptr;
    // A save is a transaction per paying shot: its statements are made once.
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    // Null: the connection checkpoints itself.
    std::unique_ptr<WalCheckpointer> checkpointer_;
    uint64_t commits_ = 0;
    bool saveFailing_ = false;  // one warning per run of failed saves, not one per coin
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;  // written or deleted since the last Save
    // Bytes of each text value as the file holds it; integers and missing
    // keys are not in it.
    std::map<std::string, size_t, std::less<>> textOnDisk_;
    bool clearAll_ = false;                             // DeleteAll since the last Save
    std::vector<std::pair<std::string, Value>> aside_;  // kept aside since the last Save
};

}  // namespace platform
