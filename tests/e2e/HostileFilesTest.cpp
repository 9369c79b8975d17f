// The real game started on files that are broken or hostile: the store file
// cut short, overwritten with noise, replaced by a folder, read-only, on a
// full disk; single values that do not decipher; board records of every bad
// shape; content files with missing and wrong fields. Each time: one clear
// message, the game starts (broken content stops it with a message naming the
// file and the field), and nothing that can still be read is thrown away.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunGame.h"
#include "SaveAudit.h"
#include "platform/KeyValueStore.h"
#include "store/CPrefStore.h"

namespace fs = std::filesystem;

namespace {

constexpr long long START = 1798027200;  // 2026-12-23 12:00 local

// Binary mode keeps the bytes as they are, which the comparisons with damaged files rely on. A
// file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content. The stream is a temporary, so it is flushed and closed before the
// function returns and the game can be started on the file right away.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Lines of output that contain `text` (every line, for an empty text).
size_t Lines(const std::string& output, const std::string& text) {
    std::istringstream in(output);
    size_t n = 0;
    // A line counts once however often it holds the text, and an empty line never counts. For
    // example, "a\n\nb\n" with an empty text gives 2, because an empty text is found in any line.
    for (std::string line; std::getline(in, line);)
        n += !line.empty() && line.find(text) != std::string::npos;
    return n;
}

// Finds stores that were moved aside, by the start of their name. The entry may be a file or a
// folder. The -wal and -shm companions that SQLite keeps beside a database are left out, so that
// one moved store counts as one copy.
std::vector<fs::path> AsideCopies(const fs::path& data) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

// A game a player has been playing for a minute: weapons bought, one on the
// firing line when `shooting`, the guide behind.
class HostileFilesTest : public ::testing::Test {
  protected:
    fs::path Data() const { return dir.path / "data"; }
    fs::path StoreFile() const { return Data() / platform::KeyValueStore::FILE_NAME; }

    // Seeds coins, plays a short script and keeps the resulting store in `played`, the baseline
    // that later checks compare with. The store is edited before the run and read after it has
    // ended, because two holders cannot have the folder open at once.
    void Play(bool shooting) {
        ASSERT_TRUE(EditStore(Data(), [](platform::KeyValueStore&) {
            CPrefStore::SetFloat("coin", 1000);
            CPrefStore::SetBool("wheel_fortune_unlock", true);
        }));
        // The first drag touches only cells 0 and 1, so cell 2 still has its purchase for the
        // socket when `shooting` is set.
        std::string script = "wait 1\ntap @buy\ntap @buy\ntap @buy\nwait 0.6\ndrag @cell:0 @cell:1\nwait 1\n";
        if (shooting) script += "drag @cell:2 @socket:0\nwait 3\n";
        const GameRun run = Run(script, START);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::string error;
        const auto plain = ReadStore(Data(), &error);
        ASSERT_TRUE(plain) << error;
        played = *plain;
        ASSERT_TRUE(played.count("saved_list_weapons"));
    }

    // `extra` goes last on the command line. The script is written under the same name on each
    // call, so runs in one test have to follow one another.
    GameRun Run(const std::string& script, long long wall, const std::string& extra = "") {
        return RunGame("--headless --start-time " + std::to_string(wall) + " --data-dir " + Data().string() +
                       " --script " + dir.Write("script.txt", script) + " " + extra);
    }

    // Starts the game, lets it settle and dumps what it shows.
    nlohmann::json Look(GameRun& run, const std::string& extra = "") {
        const std::string dump = dir.File("look.json");
        std::error_code ec;
        // The name is reused from case to case. Without the removal, a run that stops before its
        // dump would be judged by the state of the case before it.
        fs::remove(dump, ec);
        // The run is handed back through the reference so that the caller can check its exit code
        // and output. The clock stands one hour after the start of Play.
        run = Run("wait 2\ndump " + dump + "\n", START + 3600, extra);
        return ReadJson(dump);
    }

    // The pieces the dump shows (board and firing line), by level.
    static std::multiset<int> Pieces(const nlohmann::json& dump) {
        // A multiset, because two pieces of the same level must count as two.
        std::multiset<int> levels;
        for (const auto& cell : dump["cells"]) {
            if (!cell["piece"].is_null()) levels.insert(cell["piece"]["level"].get<int>());
        }
        for (const auto& socket : dump["sockets"]) {
            // A weapon in a bonus socket is left out of the count.
            if (!socket["weapon"].is_null() && !socket["bonus"].get<bool>())
                levels.insert(socket["weapon"]["level"].get<int>());
        }
        return levels;
    }
    // The same count taken from a saved record. A crate counts with the level of the weapon it
    // holds, so that the result can be compared with the pieces in a dump.
    static std::multiset<int> Pieces(const SaveObject& record) {
        std::multiset<int> levels;
        for (const auto& w : record.weaponsList) levels.insert(w.level);
        for (const auto& c : record.cratesList) levels.insert(c.weaponLevel);
        return levels;
    }

    TempDir dir;
    PlainStore played;
};

// ---- The store file ----------------------------------------------------------

TEST_F(HostileFilesTest, AStoreFileThatCannotBeReadIsMovedAsideWithWhatCanStillBeRead) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> damage;
        bool salvageable;  // some rows stay readable
    };
    const Case cases[] = {
        {"cut short",
         [](const fs::path& file) {
             // Half the pages: the other half of the rows survive.
             fs::resize_file(file, fs::file_size(file) / 2 / 4096 * 4096);
         },
         true},
        {"overwritten with noise",
         [](const fs::path& file) {
             // The noise has the size of the real file, so only the content differs. The generator
             // has a fixed seed and gives the same bytes in each run, which lets a failure be
             // repeated.
             std::string noise(fs::file_size(file), '\0');
             std::mt19937 random(7);
             for (char& c : noise) c = static_cast<char>(random());
             WriteBytes(file, noise);
         },
         false},
        {"a folder in its place",
         [](const fs::path& file) {
             // A folder cannot be created where the file still stands, so the file goes first. The
             // text inside shows later whether the folder was moved with its content.
             fs::remove(file);
             fs::create_directory(file);
             WriteBytes(file / "keep-me.txt", "not ours to delete");
         },
         false},
    };
    Play(false);
    // Enough values to fill many pages, as a long game's store would.
    ASSERT_TRUE(EditStore(Data(), [](platform::KeyValueStore& store) {
        // 400 values of 100 characters are 40000 bytes, more than nine pages of 4096, so a cut at
        // half the file loses some of them and leaves others. The letter changes with the number,
        // which makes a value that turns up under a neighbouring key visible.
        for (int i = 0; i < 400; ++i)
            store.SetString("note_" + std::to_string(i), std::string(100, 'a' + i % 26));
    }));
    std::string error;
    // Read before any damage is done; the values that survive are compared with this copy.
    const PlainStore original = *ReadStore(Data(), &error);
    const fs::path pristine = dir.path / "pristine";
    fs::copy(Data(), pristine, fs::copy_options::recursive);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the untouched copy. Otherwise the files moved aside by one case
        // would be counted in the next, which expects exactly one.
        fs::remove_all(Data());
        fs::copy(pristine, Data(), fs::copy_options::recursive);
        c.damage(StoreFile());
        const bool folder = fs::is_directory(StoreFile());
        // Taken after the damage and before the game runs, so it is what the game found. A folder
        // has no bytes to compare and is checked through the file inside it.
        const std::string damaged = folder ? "" : ReadBytes(StoreFile());

        GameRun run;
        const auto dump = Look(run);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_TRUE(dump.is_object()) << "the game starts";
        const auto aside = AsideCopies(Data());
        ASSERT_EQ(aside.size(), 1u) << run.output;
        // The full path has to appear, and on one line only, so that the player can find the moved
        // file.
        EXPECT_EQ(Lines(run.output, aside[0].string()), 1u) << "one message saying where it went:\n"
                                                            << run.output;
        if (folder) {
            EXPECT_EQ(ReadBytes(aside[0] / "keep-me.txt"), "not ours to delete");
        } else {
            EXPECT_EQ(ReadBytes(aside[0]), damaged) << "kept exactly as it was found";
        }
        // What the game started with is what could be read, each value as it was.
        size_t kept = 0;
        for (const auto& [key, value] : dump["store"].get<PlainStore>()) {
            // Only the notes are compared, as the game may write its own keys again while it runs.
            if (key.rfind("note_", 0) != 0) continue;
            ++kept;
            EXPECT_EQ(value, original.at(key)) << key;
        }
        if (c.salvageable) {
            EXPECT_GT(kept, 0u) << "the readable rows were thrown away";
            // Guards the test itself: if all 400 notes came back, the cut would have destroyed
            // none of them and the case would prove little.
            EXPECT_LT(kept, 400u);
        } else {
            EXPECT_EQ(kept, 0u);
        }
    }
}

// Root ignores file permissions; the immutable attribute binds root too.
bool MakeReadOnly(const fs::path& file, bool on, std::string* how) {
    // An ordinary user is stopped by the permission bits, and taking them away is enough. The else
    // path needs a file system that supports the immutable attribute and the right to set it, so
    // it can fail; the caller then skips the test. `how` names the method for that message.
    if (geteuid() != 0) {
        fs::permissions(file, on ? fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read
                                 : fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                       fs::perms::others_read);
        *how = "chmod";
        return true;
    }
    *how = "chattr";
    // The quotes keep a path with spaces in one piece. What the command prints is dropped, because
    // only its exit status decides the result.
    const std::string command =
        std::string("chattr ") + (on ? "+i " : "-i ") + "'" + file.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

TEST_F(HostileFilesTest, AReadOnlyStoreStopsTheStartWithOneLineAndStaysAsItWas) {
    // A session that could not be kept would be lost on closing: the game
    // says so at once instead of letting the player play it.
    Play(false);
    // The bytes are compared rather than the values, so even a rewrite that changes no value would
    // be noticed if it alters the file.
    const std::string before = ReadBytes(StoreFile());
    std::string how;
    if (!MakeReadOnly(StoreFile(), true, &how))
        GTEST_SKIP() << "cannot make a file read-only here (" << how << ")";
    GameRun run;
    Look(run);
    // Undone before the checks, as an immutable file cannot be deleted even by root and would
    // outlive the test in the temp folder.
    MakeReadOnly(StoreFile(), false, &how);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(Lines(run.output, ""), 1u) << run.output;
    EXPECT_NE(run.output.find(StoreFile().string()), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("cannot be written"), std::string::npos) << run.output;
    EXPECT_EQ(ReadBytes(StoreFile()), before);
    // A store that can be read but not written is not a broken one, so it must not be moved aside.
    EXPECT_TRUE(AsideCopies(Data()).empty());
}

// A small tmpfs of our own, unmounted with the object; empty when mounting is
// not allowed here.
struct SmallDisk {
    fs::path where;
    bool mounted = false;
    // The mount point has to exist before the mount. A refused mount is not an error here:
    // `mounted` stays false, and the test that uses the disk skips itself.
    SmallDisk(const fs::path& at, const char* size) : where(at) {
        fs::create_directories(where);
        mounted = mount("tmpfs", where.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~SmallDisk() {
        // Detaching works even while something still has a file open there, where a plain unmount
        // would report the disk as busy. The object is local to the test, so this happens before
        // the fixture and its folder are destroyed.
        if (mounted) umount2(where.c_str(), MNT_DETACH);
    }
    // Fills what is left with one file.
    void Fill() const {
        std::ofstream filler(where / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // The body is empty because the write does the work: the stream turns false at the first
        // write that fails, which is when the disk is full.
        while (filler.write(block.data(), block.size())) {
        }
    }
    // Gives the room back. This works because the stream in Fill is closed by then; on Linux the
    // blocks of a deleted file stay in use while it is open.
    void Free() const { fs::remove(where / "filler"); }
};

TEST_F(HostileFilesTest, OnAFullDiskTheGamePlaysOnAndTheSaveOnDiskStaysWhole) {
    // The baseline is played on the normal disk. The order matters from here on: copy the finished
    // save to the small disk first, then fill it, so that the save is whole and only new writes
    // meet the lack of space.
    Play(true);
    SmallDisk disk(dir.path / "disk", "1m");
    if (!disk.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    const fs::path data = disk.where / "data";
    fs::copy(Data(), data, fs::copy_options::recursive);
    disk.Fill();

    const std::string buy = "wait 1\ntap @buy\ntap @buy\nwait 0.6\ndrag @cell:0 @cell:1\nwait 5\nquit\n";
    // RunGame is called directly because Run always uses the fixture's own data folder, and this
    // run needs the copy on the small disk.
    const GameRun full = RunGame("--headless --start-time " + std::to_string(START + 3600) + " --data-dir " +
                                 data.string() + " --script " + dir.Write("buy.txt", buy));
    EXPECT_EQ(full.exitCode, 0) << "the game plays on: " << full.output;
    EXPECT_EQ(Lines(full.output, "cannot save"), 1u) << "one message for the run of failed saves:\n"
                                                     << full.output;

    // What was on disk before the disk filled up is all still there and whole.
    disk.Free();
    std::string error;
    const auto plain = ReadStore(data, &error);
    ASSERT_TRUE(plain) << error;
    // 1000 is the number of coins Play puts into the store; the audit needs it to add up what was
    // spent.
    const AuditRules rules{.startCoins = 1000};
    const SaveAudit before = AuditSave(played, rules);
    const SaveAudit after = AuditSave(*plain, rules);
    EXPECT_TRUE(after.Ok()) << after.Describe();
    // The purchases made on the full disk were never stored, so the count is the one from before
    // that run, and the board record below is the same text.
    EXPECT_EQ(after.purchases, before.purchases);
    EXPECT_EQ(plain->at("saved_list_weapons"), played.at("saved_list_weapons"));

    // With room again, the next purchases are kept.
    const GameRun roomy = RunGame("--headless --start-time " + std::to_string(START + 7200) + " --data-dir " +
                                  data.string() + " --script " + dir.Write("buy2.txt", buy));
    EXPECT_EQ(roomy.exitCode, 0) << roomy.output;
    EXPECT_EQ(Lines(roomy.output, "cannot save"), 0u) << roomy.output;
    const SaveAudit later = AuditSave(*ReadStore(data, &error), rules);
    EXPECT_TRUE(later.Ok()) << later.Describe();
    // Shows that the failed saves of the earlier run do not stop later ones: the same script now
    // adds purchases to the store.
    EXPECT_GT(later.purchases, before.purchases);
}

// ---- Single values ---------------------------------------------------------

TEST_F(HostileFilesTest, AValueThatDoesNotReadBackGivesItsDefaultOneWarningAndIsKeptAside) {
    Play(false);
    struct Case {
        // `spoil` gets the raw store, where a value lands exactly as given. CPrefStore enciphers
        // first, so a case that goes through it tests a value that deciphers well and fails only
        // when it is read as a number.
        const char* key;
        std::function<void(platform::KeyValueStore& raw)> spoil;
        std::function<void(const nlohmann::json& dump)> expectDefault;
    };
    const Case cases[] = {
        {"ruby", [](platform::KeyValueStore& raw) { raw.SetString("ruby", "this is not Base64!"); },
         [](const nlohmann::json& d) { EXPECT_EQ(d["balances"]["ruby"], 0.0); }},
        {"unlocked_weapon",
         // Base64 of bytes that were never enciphered under this key.
         [](platform::KeyValueStore& raw) {
             raw.SetString("unlocked_weapon", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
         },
         [](const nlohmann::json& d) { EXPECT_EQ(d["unlockedLevel"], 1); }},
        {"wall_level",
         // Deciphers fine, to a text that is no number.
         [](platform::KeyValueStore&) { CPrefStore::SetString("wall_level", "three and a bit"); },
         [](const nlohmann::json& d) { EXPECT_EQ(d["wall"]["level"], 0); }},
        {"num_of_places",
         // An integer where the cipher text belongs.
         [](platform::KeyValueStore& raw) { raw.SetInt("num_of_places", 9); },
         [](const nlohmann::json& d) { EXPECT_EQ(d["cells"].size(), 4u); }},
        {"speed_x2_time",
         // An action time is plain text; this one is no time.
         [](platform::KeyValueStore& raw) { raw.SetString("speed_x2_time", "tomorrow"); },
         [](const nlohmann::json& d) { EXPECT_FALSE(d["speedBoost"]["running"].get<bool>()); }},
    };
    std::map<std::string, platform::KeyValueStore::Value> spoiled;
    ASSERT_TRUE(EditStore(Data(), [&](platform::KeyValueStore& raw) {
        for (const Case& c : cases) c.spoil(raw);
        // Reads the values back in their stored form, which is what must be found aside later. For
        // the value written through CPrefStore that is the cipher text, not the words passed in.
        for (const Case& c : cases) spoiled[c.key] = *raw.Find(c.key);
    }));

    GameRun run;
    const auto dump = Look(run);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(dump.is_object());
    // The run has ended, so the folder is free and the test can open the store itself.
    auto opened = platform::KeyValueStore::Open(Data());
    ASSERT_TRUE(opened.store) << opened.error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The key is searched with its quotes, so a longer name that merely contains it does not
        // count.
        EXPECT_EQ(Lines(run.output, std::string("\"") + c.key + "\""), 1u) << run.output;
        c.expectDefault(dump);
        // The game may write the key again (the wall stores its level when
        // it is built); what was there is kept aside in the file either way.
        const auto kept = opened.store->KeptAside();
        EXPECT_NE(std::find(kept.begin(), kept.end(), std::make_pair(std::string(c.key), spoiled[c.key])),
                  kept.end())
            << "the stored text was not kept";
    }
    EXPECT_EQ(opened.store->KeptAside().size(), std::size(cases)) << "each kept once";
    // Everything else came back as it was.
    EXPECT_EQ(dump["store"]["saved_list_weapons"], played.at("saved_list_weapons"));
    // No weapon was on the firing line and Look buys nothing, so the coins must still be the same
    // text as after Play.
    EXPECT_EQ(dump["store"]["coin"], played.at("coin"));
}

// ---- The board record ------------------------------------------------------

TEST_F(HostileFilesTest, ABoardRecordOfAnyShapeStartsTheGameWithEveryPieceThatCanBeRead) {
    Play(false);
    const std::string good = played.at("saved_list_weapons");
    const auto record = SaveObject::FromJson(good);
    // Without a weapon in the good record, the case with the backup would have nothing to bring
    // back.
    ASSERT_TRUE(record && !record->weaponsList.empty());
    const std::multiset<int> all = Pieces(*record);
    // A sound weapon of level 2 for cell 3, placed among the broken entries below. If it is
    // missing after the start, a bad neighbour has cost the player a good piece.
    const std::string weapon =
        R"({"level":2,"durability":7,"shooting":false,"placeIndex":3,"socketIndex":-1})";
    std::string deep;
    // 100000 brackets deep: a reader that calls itself once for each level could run out of stack
    // here.
    for (int i = 0; i < 100000; ++i) deep += '[';
    for (int i = 0; i < 100000; ++i) deep += ']';
    // 100000 entries that are well formed one by one, numbered from cell 0 upwards, for a board of
    // four cells. Four pieces of level 1 are expected on the board, and the messages about the
    // rest must stay few.
    std::string many = R"({"weaponsList":[)";
    for (int i = 0; i < 100000; ++i) {
        many += (i ? "," : "") + std::string(R"({"level":1,"durability":30,"shooting":false,"placeIndex":)") +
                std::to_string(i) + R"(,"socketIndex":-1})";
    }
    many += R"(],"cratesList":[]})";

    struct Case {
        const char* name;
        std::string record;
        bool keepBackup;
        std::multiset<int> expected;  // the levels on the board after the start
    };
    // The expected levels show the rule: a field of the wrong type or an unknown level drops the
    // entry, while a bad cell, socket or durability number does not. In "absurd sizes", levels
    // 2147483647 and 1e300 go, the three weapons of level 1 stay and the sound one adds 2: {1, 1,
    // 1, 2}. In "unknown levels and cells", levels 0, 41 and 99 go, while level 3 in cell 13 and
    // the crate for cell 42 stay: {1, 2, 3}.
    const Case cases[] = {
        {"cut short, with the backup", good.substr(0, good.size() / 2), true, {}},
        {"cut short, no backup", good.substr(0, good.size() / 2), false, {}},
        {"not an object", "[1,2,3]", false, {}},
        {"not JSON at all", "weapons: lots", false, {}},
        {"empty", "", false, {}},
        {"wrong types",
         R"({"weaponsList":[{"level":"2","durability":7,"shooting":false,"placeIndex":0,"socketIndex":-1},)"
         R"({"level":2,"durability":true,"shooting":"yes","placeIndex":1,"socketIndex":-1},)" +
             weapon + R"(],"cratesList":[{"weaponLevel":[1],"placeIndex":2}]})",
         false,
         {2}},
        {"absurd sizes",
         R"({"weaponsList":[{"level":2147483647,"durability":7,"shooting":false,"placeIndex":0,"socketIndex":-1},)"
         R"({"level":1,"durability":-99,"shooting":true,"placeIndex":1,"socketIndex":99999},)"
         R"({"level":1,"durability":5,"shooting":false,"placeIndex":2000000000,"socketIndex":-1},)"
         R"({"level":1,"durability":5,"shooting":false,"placeIndex":-7,"socketIndex":-1},)"
         R"({"level":1e300,"durability":5,"shooting":false,"placeIndex":2,"socketIndex":-1},)" +
             weapon + R"(],"cratesList":[]})",
         false,
         {1, 1, 1, 2}},
        {"a hundred thousand weapons for four cells", many, false, {1, 1, 1, 1}},
        {"deep nesting", R"({"weaponsList":[)" + deep + "," + weapon + R"(],"cratesList":[]})", false, {2}},
        {"unknown levels and cells",
         R"({"weaponsList":[{"level":0,"durability":7,"shooting":false,"placeIndex":0,"socketIndex":-1},)"
         R"({"level":41,"durability":7,"shooting":false,"placeIndex":1,"socketIndex":-1},)"
         R"({"level":3,"durability":7,"shooting":false,"placeIndex":13,"socketIndex":-1},)" +
             weapon +
             R"(],"cratesList":[{"weaponLevel":99,"placeIndex":2},{"weaponLevel":1,"placeIndex":42}]})",
         false,
         {1, 2, 3}},
    };
    const fs::path pristine = dir.path / "pristine";
    fs::copy(Data(), pristine, fs::copy_options::recursive);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Data());
        fs::copy(pristine, Data(), fs::copy_options::recursive);
        ASSERT_TRUE(EditStore(Data(), [&](platform::KeyValueStore&) {
            // The backup is set or deleted explicitly, because the played game may have stored one
            // of its own, which would rescue a case that is meant to have none.
            if (c.keepBackup) {
                CPrefStore::SetString("saved_list_weapons_backup", good);
            } else {
                CPrefStore::DeleteKey("saved_list_weapons_backup");
            }
            CPrefStore::SetString("saved_list_weapons", c.record);
        }));
        GameRun run;
        const auto dump = Look(run);
        ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 2000);
        ASSERT_TRUE(dump.is_object());
        // With the backup, the whole board must come back and the case's own `expected` is not
        // used.
        EXPECT_EQ(Pieces(dump), c.keepBackup ? all : c.expected);
        EXPECT_GE(Lines(run.output, "saved"), 1u) << "a message about the saved board";
        // The limit matters most for the record with 100000 weapons, where one warning per entry
        // would bury the message.
        EXPECT_LE(Lines(run.output, "warning"), 12u) << "a clear message, not a flood:\n"
                                                     << run.output.substr(0, 3000);
    }
}

// ---- Content files ---------------------------------------------------------

TEST_F(HostileFilesTest, ContentWithAMissingOrWrongFieldStopsWithTheFileAndTheField) {
    struct Case {
        const char* file;
        std::function<void(nlohmann::json& content)> spoil;
        const char* field;  // as the message names it
    };
    // Each case breaks one field by removing it, giving it another type or putting it out of
    // range. The path in the last column counts from 0, so levels[2] is the third level.
    const Case cases[] = {
        {"weapons.json", [](nlohmann::json& j) { j["levels"][2].erase("damage"); }, "levels[2].damage"},
        {"weapons.json", [](nlohmann::json& j) { j["levels"][0]["speed"] = "fast"; }, "levels[0].speed"},
        {"weapons.json", [](nlohmann::json& j) { j["levels"][5]["speed"] = 0; }, "levels[5].speed"},
        {"weapons.json", [](nlohmann::json& j) { j["levels"][1]["maxDurability"] = 2.5; },
         "levels[1].maxDurability"},
        {"weapons.json", [](nlohmann::json& j) { j["levels"] = nlohmann::json::array(); }, "levels"},
        {"weapons.json", [](nlohmann::json& j) { j["levels"][7]["price"] = 0; }, "levels[7].price"},
        {"walls.json", [](nlohmann::json& j) { j["walls"][3]["health"] = -1; }, "walls[3].health"},
        {"breach.json", [](nlohmann::json& j) { j["percentPerMedal"] = -3; }, "percentPerMedal"},
        {"breach.json", [](nlohmann::json& j) { j.erase("medalsPerWall"); }, "medalsPerWall"},
        {"walls.json", [](nlohmann::json& j) { j.erase("walls"); }, "walls"},
        {"wheel.json", [](nlohmann::json& j) { j["wedges"][4]["type"] = "Jackpot"; }, "wedges[4].type"},
        {"wheel.json",
         [](nlohmann::json& j) {
             // The range runs backwards, 2000 down to 1000. Both numbers are fine alone, so the
             // message is expected to name the second one, which is wrong only in relation to the
             // first.
             j["rotationRange"] = {2000, 1000};
         },
         "rotationRange[1]"},
        {"ads.json", [](nlohmann::json& j) { j["standIn"]["failureRate"] = 3; }, "standIn.failureRate"},
        {"game.json", [](nlohmann::json& j) { j.erase("priceIncreasePercent"); }, "priceIncreasePercent"},
        {"game.json", [](nlohmann::json& j) { j["priceIncreasePercent"] = -200; }, "priceIncreasePercent"},
        {"game.json", [](nlohmann::json& j) { j["priceRubyIncrease"] = -1; }, "priceRubyIncrease"},
        {"game.json",
         [](nlohmann::json& j) {
             j["store"]["prefsKeySalt"] = {1, 2, 3};
         },
         "store.prefsKeySalt"},
    };
    const fs::path assets = dir.path / "assets";
    fs::create_directories(assets);
    // The art is not changed, so a link is enough, while the content is copied because it gets
    // spoiled. The target is made absolute because a relative one would be looked up from the
    // link's own folder.
    fs::create_directory_symlink(fs::absolute(BL_SOURCE_ASSETS) / "art", assets / "art");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.field);
        // Fresh content for each case, so that the fault of the case before cannot be the one
        // reported.
        fs::remove_all(assets / "content");
        fs::copy(fs::path(BL_SOURCE_ASSETS) / "content", assets / "content");
        const fs::path file = assets / "content" / c.file;
        auto content = ReadJson(file.string());
        ASSERT_TRUE(content.is_object());
        c.spoil(content);
        WriteBytes(file, content.dump(2));

        // Starts with no data folder, so nothing stored by an earlier run can influence the start
        // or add a line to the output.
        fs::remove_all(Data());
        const GameRun run = Run("wait 1\n", START, "--assets " + assets.string());
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_EQ(Lines(run.output, ""), 1u) << run.output;
        EXPECT_NE(run.output.find(file.string()), std::string::npos) << run.output;
        // The closing quote makes the match exact: "levels" is not satisfied by a message about
        // "levels[2].damage".
        EXPECT_NE(run.output.find(std::string("\"") + c.field + "\""), std::string::npos) << run.output;
    }
}

}  // namespace

namespace {

// Values the game acts on, correctly enciphered but hostile: the start must
// not hang, overflow (the sanitizer build stops on that) or hand anything out.
TEST_F(HostileFilesTest, HostileValuesUnderEveryKeyThatIsActedOnStartAndPlaySoundly) {
    // Played once for the whole list. The store is not restored between entries, so a hostile
    // value the game leaves in place is still there when the next one is added.
    Play(true);
    const std::pair<const char*, const char*> values[] = {
        {"num_of_places", "2147483647"},
        {"wall_level", "2147483647"},
        {"unlocked_weapon", "-2147483648"},
        {"curr_weapon_index", "2147483647"},
        {"unlocked_socket", "-2147483648"},
        {"coin", "NaN"},
        {"weapon_price_0", "NaN"},
        {"ruby", "-1E+30"},
        {"speed", "Infinity"},
        {"pending_level_bonus", "2147483647,-1,7"},
        {"speed_watch_count", "2147483647"},
        {"numof_enter_scene_Home", "2147483647"},
        {"stat_walls", "2000000000"},
    };
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(std::string(key) + " = " + value);
        // Written through CPrefStore as text, which gives a value that deciphers well and lets
        // NaN, Infinity and numbers at the edge of an int reach the code that reads them.
        ASSERT_TRUE(EditStore(
            Data(), [k = key, v = value](platform::KeyValueStore&) { CPrefStore::SetString(k, v); }));
        const std::string dump = dir.File("hostile.json");
        // The purchase makes the game work with the hostile balances, prices and levels instead of
        // only loading them.
        const GameRun run = Run("wait 1\ntap @buy\nwait 2\ndump " + dump + "\n", START + 60);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json d = ReadJson(dump);
        ASSERT_TRUE(d.is_object());
        // However large the stored number of places is, the board has at most 13 cells.
        EXPECT_LE(d["cells"].size(), 13u);
        for (const char* currency : {"coin", "ruby", "speed"}) {
            const double balance = d["balances"][currency].get<double>();
            // Both halves are needed: infinity passes the second test and a negative balance
            // passes the first.
            EXPECT_TRUE(std::isfinite(balance) && balance >= 0) << currency << " = " << balance;
        }
        for (const auto& price : d["prices"]) EXPECT_TRUE(std::isfinite(price.get<double>()));
        // At most one line rather than exactly one, since a value may also be accepted and limited
        // without a message.
        EXPECT_LE(Lines(run.output, std::string("\"") + key + "\""), 1u) << run.output;
    }
}

}  // namespace
