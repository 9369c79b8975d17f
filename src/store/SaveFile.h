#pragma once
// The saved game as a file the player owns: every stored value as readable
// JSON of plain texts, with a version and a checksum, written by an export
// and read back by an import. An import is checked whole before anything is
// written (the file's own marks, then every value by SaveRules), so a damaged
// or foreign file is refused with one line and the game is left as it was;
// one that passes replaces the store in one write.
//
// The same files serve as the store's backups: three in the data folder's
// "backups" folder, one a day, the newest first.
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Dravik {

class SaveFile {
  public:
    SaveFile() = delete;

    static constexpr const char* GAME = "Breachline";
    static constexpr int VERSION = 1;
    static constexpr size_t MAX_FILE = 8u << 20;
    static constexpr const char* FILE_NAME = "breachline-save.json";  // the options page's file
    static constexpr const char* BACKUP_FOLDER = "backups";
    static constexpr int BACKUPS = 3;
    static constexpr double DAY = 86400;

    // The values of a save: enciphered ones and plain action times, by key.
    struct Contents {
        std::map<std::string, std::string> values;
        std::map<std::string, std::string> times;
        double exportedAt = 0;
    };

    // What the store holds now (unreadable values and this machine's own left out).
    static Contents FromStore();
    static std::string ToText(const Contents& contents, double exportedAt);
    // The contents of a save text, or one line saying why it cannot be taken.
    static std::variant<Contents, std::string> Read(std::string_view text);
    // Replaces every value of the store by the contents, in one write.
    static void Apply(const Contents& contents);

    // Files. Each answers with the one line the player is shown.
    static bool Export(const std::filesystem::path& file, double now, std::string& message);
    static std::variant<Contents, std::string> ReadFile(const std::filesystem::path& file);
    static bool Import(const std::filesystem::path& file, std::string& message);

    // An import waiting for the scene to come down (the options page's
    // import): the app applies it between scenes, so nothing of the old game
    // is written after it.
    static inline std::optional<Contents> pending;
    static bool ApplyPending();

    // The data folder of the attached store (empty without one).
    static std::filesystem::path DataDir();
    static std::filesystem::path BackupPath(const std::filesystem::path& dataDir, int number);
    // Once a day, the store as it stands becomes backup 1 (2 and 3 move down).
    // A store with no progress in it is never backed up over good backups.
    static bool RotateBackups(const std::filesystem::path& dataDir, double now);
    // The newest backup that reads whole, if any.
    static std::optional<std::filesystem::path> NewestBackup(const std::filesystem::path& dataDir);
    // Set at start when the store file could not be read: the backup offered.
    static inline std::optional<std::filesystem::path> restoreOffer;

  private:
    static std::string Checksum(const nlohmann::json& document);
};

}  // namespace Dravik
