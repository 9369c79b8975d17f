/*
 * Moves the stored game between the preference store and a checksummed JSON file, for exports,
 * imports and daily backups. Going out, FromStore gathers the plain values, ToText adds the header
 * and checksum, and WriteWhole puts the text on disk. Coming in, ReadFile loads the text and Read
 * checks it before Apply clears and refills the store. The inner checks return fragments such as
 * "has no version", which ReadFile completes with the file name. Apply does not check the values
 * again, so it must be given contents that passed Read.
 */
#include "store/SaveFile.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/Crypto.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "store/CPrefStore.h"
#include "store/SaveRules.h"

namespace Dravik {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> ReadWhole(const fs::path& file, std::string& why) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) {
        why = "cannot be read";
        return std::nullopt;
    }
    // Checked before the file is opened, so an oversized one is never loaded into memory.
    if (size > SaveFile::MAX_FILE) {
        why = "is too large to be a save";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        why = "cannot be read";
        return std::nullopt;
    }
    return text.str();
}

// Written beside the target and renamed over it, so a cut-off write never
// leaves half a file where a whole one was.
bool WriteWhole(const fs::path& file, const std::string& text) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // The part file lies in the target's own folder, which keeps the rename within one file
    // system.
    const fs::path part = file.string() + ".part";
    {
        // The inner block closes the stream before the rename below; Windows may refuse to rename
        // a file that is still open.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered text may fail only when it reaches the disk, so it is flushed before the stream
        // is tested.
        out.flush();
        if (!out) {
            fs::remove(part, ec);
            return false;
        }
    }
    fs::rename(part, file, ec);
    if (ec) fs::remove(part, ec);
    return !ec;
}

// Everything the checksum covers. ToText adds the checksum member afterwards.
nlohmann::json Body(const SaveFile::Contents& contents, double exportedAt) {
    return {{"game", SaveFile::GAME},
            {"version", SaveFile::VERSION},
            {"exportedAt", exportedAt},
            {"values", contents.values},
            {"times", contents.times}};
}

// Returns the problem, so nullopt means success. On a problem, out may already hold the members
// read before it.
std::optional<std::string> TextMembers(const nlohmann::json& object,
                                       std::map<std::string, std::string>& out) {
    if (!object.is_object()) return "has no list of values";
    for (const auto& [key, value] : object.items()) {
        if (!value.is_string()) return "has a value that is not text ('" + key.substr(0, 40) + "')";
        out[key] = value.get<std::string>();
    }
    return std::nullopt;
}

// JSON text is UTF-8; the game only ever stores ASCII, so anything else came
// from an edited file.
bool IsUtf8(const std::string& text) {
    // dump() throws a type_error on bytes that are not UTF-8. FromStore asks here first, so one
    // bad value is left out instead of making ToText throw for the whole save.
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace

std::string SaveFile::Checksum(const nlohmann::json& document) {
    // Over the canonical text (members sorted, no spaces), so a file that was
    // only reformatted still checks.
    return "sha256:" + platform::Crypto::Sha256Hex(document.dump());
}

SaveFile::Contents SaveFile::FromStore() {
    Contents contents;
    for (auto& [key, text] : CPrefStore::DumpPlain()) {
        // Read refuses a save that holds such a key, so writing one would make the file impossible
        // to import.
        if (SaveRules::IsMachineKey(key)) continue;
        if (!IsUtf8(key)) {
            platform::Log::Warn("a stored key that is not UTF-8 text is left out of the save");
            continue;
        }
        if (std::string_view(text).substr(0, CPrefStore::UNREADABLE_MARK.size()) ==
                CPrefStore::UNREADABLE_MARK ||
            !IsUtf8(text)) {
            platform::Log::Warn("the stored value of {} cannot be read; it is left out of the save", key);
            continue;
        }
        (SaveRules::IsTimeKey(key) ? contents.times : contents.values)[key] = std::move(text);
    }
    return contents;
}

std::string SaveFile::ToText(const Contents& contents, double exportedAt) {
    nlohmann::json document = Body(contents, exportedAt);
    // The hash is taken while the document has no checksum member; Read removes that member again
    // to compare like with like.
    document["checksum"] = Checksum(document);
    return document.dump(2) + "\n";
}

// The version is judged before the checksum, so a file from a newer game is reported as newer and
// not as damaged.
std::variant<SaveFile::Contents, std::string> SaveFile::Read(std::string_view text) {
    if (text.size() > MAX_FILE) return std::string("is too large to be a save");
    // With exceptions switched off, a syntax error gives a discarded value, which the next test
    // catches.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::string("is not a save file (no JSON object)");
    const auto game = document.find("game");
    if (game == document.end() || *game != GAME) return std::string("is not a Breachline save");
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer()) return std::string("has no version");
    if (*version != VERSION) {
        return std::string(*version > VERSION ? "was made by a newer version of the game"
                                              : "has a version this game does not know");
    }
    const auto checksum = document.find("checksum");
    if (checksum == document.end() || !checksum->is_string()) return std::string("has no checksum");
    // Only the checksum is taken out. Members this version does not know stay in and are covered
    // by the hash too.
    nlohmann::json body = document;
    body.erase("checksum");
    if (*checksum != Checksum(body)) return std::string("is damaged (its checksum does not match)");

    Contents contents;
    const auto at = document.find("exportedAt");
    // The export time is optional. Without it the contents keep 0, which RotateBackups takes as a
    // very old backup.
    if (at != document.end() && at->is_number() && std::isfinite(at->get<double>())) {
        contents.exportedAt = at->get<double>();
    }
    for (const char* member : {"values", "times"}) {
        const auto list = document.find(member);
        if (list == document.end()) return std::string("has no ") + member;
        if (auto why = TextMembers(*list, member[0] == 'v' ? contents.values : contents.times)) return *why;
    }
    for (const auto* list : {&contents.values, &contents.times}) {
        for (const auto& [key, value] : *list) {
            const bool time = SaveRules::IsTimeKey(key);
            // Apply stores the two lists in different ways, so a key in the wrong one would be
            // written in the wrong form.
            if (time != (list == &contents.times))
                return "keeps '" + key.substr(0, 40) + "' in the wrong list";
            if (SaveRules::IsMachineKey(key))
                return "holds another machine's setting ('" + key.substr(0, 40) + "')";
            if (auto why = SaveRules::Problem(key, value)) return "'" + key.substr(0, 40) + "' " + *why;
        }
    }
    return contents;
}

void SaveFile::Apply(const Contents& contents) {
    platform::KeyValueStore* store = CPrefStore::Store();
    if (!store) return;
    // The window's place belongs to this machine and stays.
    std::map<std::string, platform::KeyValueStore::Value> machine;
    // Copied out before DeleteAll, which would otherwise take these settings with it.
    for (const std::string& key : store->Keys()) {
        if (SaveRules::IsMachineKey(key)) machine[key] = *store->Find(key);
    }
    CPrefStore::DeleteAll();
    for (const auto& [key, value] : machine) {
        // Each setting goes back with the type it had, straight into the store, while the game's
        // values below go through CPrefStore.
        if (const auto* number = std::get_if<int32_t>(&value)) {
            store->SetInt(key, *number);
        } else {
            store->SetString(key, std::get<std::string>(value));
        }
    }
    for (const auto& [key, text] : contents.values) CPrefStore::SetString(key, text);
    for (const auto& [key, text] : contents.times) {
        // An empty time stays an empty text and is not turned into a number.
        if (text.empty()) {
            store->SetString(key, text);
        } else {
            CPrefStore::SetDouble(key, CPrefStore::ParseDouble(text).value_or(0));
        }
    }
    CPrefStore::Save();
}

bool SaveFile::Export(const fs::path& file, double now, std::string& message) {
    if (!CPrefStore::Store()) {
        message = "there is no saved game to export";
        return false;
    }
    CPrefStore::Save();
    if (!WriteWhole(file, ToText(FromStore(), now))) {
        message = "could not write " + file.string();
        return false;
    }
    message = "exported the game to " + file.string();
    return true;
}

// Both kinds of failure come back as one phrase led by the file name, such as
// "breachline-save.json has no checksum", ready for Import to put into its message.
std::variant<SaveFile::Contents, std::string> SaveFile::ReadFile(const fs::path& file) {
    std::string why;
    auto text = ReadWhole(file, why);
    if (!text) return file.filename().string() + " " + why;
    auto read = Read(*text);
    if (auto* problem = std::get_if<std::string>(&read)) return file.filename().string() + " " + *problem;
    return read;
}

bool SaveFile::Import(const fs::path& file, std::string& message) {
    auto read = ReadFile(file);
    if (auto* problem = std::get_if<std::string>(&read)) {
        message = "not imported: " + *problem + "; nothing was changed";
        return false;
    }
    // Applied at once, unlike an import left in pending, which waits for ApplyPending.
    Apply(std::get<Contents>(read));
    message = "imported the game from " + file.string();
    return true;
}

bool SaveFile::ApplyPending() {
    if (!pending) return false;
    Apply(*pending);
    // Cleared once applied, so a second call returns false and cannot overwrite newer progress
    // with the same import.
    pending.reset();
    return true;
}

fs::path SaveFile::DataDir() {
    platform::KeyValueStore* store = CPrefStore::Store();
    return store ? store->FilePath().parent_path() : fs::path();
}

fs::path SaveFile::BackupPath(const fs::path& dataDir, int number) {
    return dataDir / BACKUP_FOLDER / ("backup-" + std::to_string(number) + ".json");
}

// True only when a new backup was written; false covers both a backup that was not due and a write
// that failed. The time is in seconds, as DAY is.
bool SaveFile::RotateBackups(const fs::path& dataDir, double now) {
    const Contents contents = FromStore();
    // A fresh store is no game: it never pushes a real one out of the backups.
    if (contents.values.empty()) return false;
    if (auto newest = ReadFile(BackupPath(dataDir, 1)); auto* last = std::get_if<Contents>(&newest)) {
        // Compares day numbers, not elapsed time: a backup at 86399 is day 0, so one is due at
        // 86400, while 86400 and 172799 share day 1. A clock set back also gives no new backup. A
        // missing or unreadable backup 1 skips this test.
        if (std::floor(last->exportedAt / DAY) >= std::floor(now / DAY)) return false;
    }
    std::error_code ec;
    // Moves the oldest first: 2 becomes 3, replacing the old 3, then 1 becomes 2. The other order
    // would overwrite 2 before it had moved.
    for (int i = BACKUPS - 1; i >= 1; --i) {
        if (fs::exists(BackupPath(dataDir, i), ec))
            fs::rename(BackupPath(dataDir, i), BackupPath(dataDir, i + 1), ec);
    }
    if (!WriteWhole(BackupPath(dataDir, 1), ToText(contents, now))) {
        platform::Log::Warn("could not write the backup {}", BackupPath(dataDir, 1).string());
        return false;
    }
    return true;
}

std::optional<fs::path> SaveFile::NewestBackup(const fs::path& dataDir) {
    for (int i = 1; i <= BACKUPS; ++i) {
        const fs::path path = BackupPath(dataDir, i);
        // Each candidate goes through the full check of Read, so a missing or damaged backup 1
        // falls through to 2 and then 3. Only the path is returned; the contents are read again
        // when it is used.
        if (std::holds_alternative<Contents>(ReadFile(path))) return path;
    }
    return std::nullopt;
}

}  // namespace Dravik
