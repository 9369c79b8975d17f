// The real game, killed with SIGKILL at random moments while a script buys,
// merges, shoots, reloads and breaks walls, and started again on the same
// data folder every time. A moment is a write: strace kills the game at its
// Nth write to disk (N random), so where the kills land in the play is the
// same on a fast machine and a slow, loaded one. After every kill the store the game left behind is
// opened the way the game opens it and judged (SaveAudit.h): it opens, every
// value reads back, the coins add up with the prices, every weapon paid for
// is on the board or in a socket and nothing was duplicated. Across the kills
// nothing the player earned ever goes backwards, and now and then a run is
// let finish to show the game plays on from what the kills left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "RunGame.h"
#include "SaveAudit.h"
#include "platform/KeyValueStore.h"
#include "store/CPrefStore.h"

extern char** environ;

namespace {

constexpr double START = 1798027200.0;  // 2026-12-23 12:00 local
// The sanitizer build plays several times slower: it kills half as often,
// the release build the whole count.
#if defined(BL_SANITIZED)
constexpr int TRIALS = 100;
#else
constexpr int TRIALS = 200;
#endif
// Writes to disk (pwrite64 calls: a commit is a few of them) before the kill.
constexpr int KILL_FROM_WRITE = 1;
constexpr int KILL_TO_WRITE = 3000;
// Only a game that hangs runs this long; it fails the test.
constexpr int HANG_MS = 120000;
constexpr int FINISH_EVERY = 10;  // every so often a run is let finish
constexpr int GAME_TRIALS = 40;   // kills of one game before a new player starts
constexpr float COINS = 3000;
constexpr float RUBIES = 100000;
constexpr float BANK_ABOVE = 20000;

// The board starts at its full size (4 cells and every cell bonus), so every
// cell a round names exists.
constexpr int CELLS = 13;

// One round of play. Every target always exists, so a round never stops the
// script: a drag from an empty cell does nothing, a drop on a piece of
// another level swaps the two (so the passes below walk pieces along until
// twins meet), dismiss closes whatever panel a new level, a wall or the
// time away opened (claiming what it offers), and the tap at 369 1157 is the
// reload panel's pay button when the tap on a socket before it opened the
// panel. The buy button is tapped where it stands (540 1820), not by name:
// it is away while a piece is held, and a piece held when a panel opens (a
// wall breaking mid-drag) keeps it away until the next drag ends.
std::string Round(int n) {
    const auto cell = [](int i) { return "@cell:" + std::to_string(i); };
    const std::string socket = "@socket:" + std::to_string(n % 4);
    std::string text = "wait 1.1\ntap 540 1820\ntap 540 1820\ntap 540 1820\ndismiss\n";
    for (int i = 0; i + 1 < CELLS; ++i) text += "drag " + cell(i) + " " + cell(i + 1) + "\n";
    for (int i = n % 2; i + 2 < CELLS; i += 2) text += "drag " + cell(i + 2) + " " + cell(i) + "\n";
    text += "wait 0.6\ndismiss\n";
    for (int i = 0; i < CELLS; ++i) text += "tap " + cell(i) + "\n";  // opens the crates
    text += "drag " + cell(n % CELLS) + " " + socket + "\nwait 1.5\ndismiss\n";
    text += "tap " + socket + "\ntap 369 1157\ndismiss\n";
    return text;
}

constexpr int ROUNDS = 400;  // more than any kill window lasts, with room for a faster game

struct Child {
    pid_t pid = -1;
};

// Starts the game; with `killAtWrite` > 0 under strace, which kills it with
// SIGKILL as it makes its killAtWrite-th write.
Child Spawn(const std::vector<std::string>& args, const std::string& log, int killAtWrite = 0) {
    std::vector<std::string> words;
    if (killAtWrite > 0) {
        words = {"strace",
                 "-f",
                 "-qq",
                 "-o",
                 "/dev/null",
                 "-e",
                 "trace=pwrite64",
                 "-e",
                 "inject=pwrite64:signal=SIGKILL:when=" + std::to_string(killAtWrite),
                 "--"};
    }
    words.push_back(BL_BINARY);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    Child child;
    if (posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Waits up to `ms`; kills the child if it is still running. The exit status
// when it ended by itself, or -1 when it was killed (by strace or by this).
int KillAfter(const Child& child, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    const auto outcome = [](int status) {
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    };
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child.pid, &status, WNOHANG) == child.pid) return outcome(status);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(child.pid, SIGKILL);
    waitpid(child.pid, &status, 0);
    return outcome(status);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A game well under way: coins and rubies to spend, the guide behind it.
void Seed(const std::filesystem::path& dataDir) {
    ASSERT_TRUE(EditStore(dataDir, [](platform::KeyValueStore&) {
        CPrefStore::SetFloat("coin", COINS);
        CPrefStore::SetFloat("ruby", RUBIES);
        CPrefStore::SetBool("wheel_fortune_unlock", true);
        CPrefStore::SetInt("num_of_places", CELLS);
    }));
}

int Int(const PlainStore& plain, const std::string& key) {
    const auto it = plain.find(key);
    return it == plain.end() ? 0 : std::atoi(it->second.c_str());
}

TEST(Kill, NothingPaidForOrEarnedIsLostWhereverTheGameIsKilled) {
    TempDir dir;
    const auto data = dir.path / "data";
    std::string script;
    for (int n = 0; n < ROUNDS; ++n) script += Round(n);
    const std::string scriptFile = dir.Write("play.txt", script);
    const std::string finishFile =
        dir.Write("finish.txt", "wait 3\ndismiss\ndump " + dir.File("dump.json") + "\n");
    AuditRules rules{.startCoins = COINS, .seededRubies = RUBIES};

    Seed(data);
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> killAt(KILL_FROM_WRITE, KILL_TO_WRITE);
    SaveAudit before = AuditSave({}, rules);
    PlainStore previous;
    int killed = 0;
    int finished = 0;
    int purchases = 0;  // over every game
    int walls = 0;
    const auto wall = [](int trial) {
        return std::to_string(static_cast<long long>(START) + trial * 3600LL);
    };

    for (int trial = 0; trial < TRIALS; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        if (trial % GAME_TRIALS == 0) {
            purchases += before.purchases;
            walls += before.wallLevel;
            // A new player: the early game is where the purchases are (later
            // the free crates outrun every price the coins could pay).
            std::filesystem::remove_all(data);
            Seed(data);
            rules.startCoins = COINS;
            before = AuditSave({}, rules);
            previous.clear();
        }
        const std::string log = dir.File("run.log");
        const bool finish = trial % FINISH_EVERY == FINISH_EVERY - 1;
        const std::vector<std::string> args = {"--headless", "--seed",      std::to_string(trial),
                                               "--data-dir", data.string(), "--start-time",
                                               wall(trial),  "--script",    finish ? finishFile : scriptFile};
        const int write = finish ? 0 : killAt(random);
        const auto began = std::chrono::steady_clock::now();
        const Child child = Spawn(args, log, write);
        ASSERT_GT(child.pid, 0);
        const int status = KillAfter(child, HANG_MS);
        ASSERT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(HANG_MS))
            << "the game hung:\n"
            << ReadFile(log);
        if (status == -1) {
            ++killed;
        } else {
            ++finished;
            ASSERT_EQ(status, 0) << "the game stopped by itself:\n" << ReadFile(log);
        }

        std::string error;
        const auto plain = ReadStore(data, &error);
        ASSERT_TRUE(plain) << error << "\n" << ReadFile(log);
        const SaveAudit after = AuditSave(*plain, rules);
        ASSERT_TRUE(after.Ok()) << (status == -1 ? "killed at write " + std::to_string(write) : "finished")
                                << ", the save says:\n"
                                << after.Describe() << ReadFile(log);

        // Nothing the player has goes backwards from one kill to the next.
        EXPECT_GE(after.purchases, before.purchases);
        EXPECT_GE(after.totalCoin, before.totalCoin);
        EXPECT_GE(after.totalRuby, before.totalRuby);
        EXPECT_GE(after.wallLevel, before.wallLevel);
        EXPECT_GE(after.cells, before.cells);
        EXPECT_GE(Int(*plain, "unlocked_weapon"), Int(previous, "unlocked_weapon"));
        EXPECT_GE(Int(*plain, "numof_enter_scene_Home"), Int(previous, "numof_enter_scene_Home"));
        if (finish) {
            // The game plays on from what the kills left, and it starts from
            // exactly the board on disk: three seconds in (before any free
            // crate is due), every saved piece is back, once.
            const auto dump = ReadJson(dir.File("dump.json"));
            ASSERT_TRUE(dump.is_object()) << ReadFile(log);
            std::multiset<int> shown;
            std::set<int> ids;
            const auto see = [&](const nlohmann::json& piece) {
                shown.insert(piece["level"].get<int>());
                EXPECT_TRUE(ids.insert(piece["id"].get<int>()).second) << "a piece shown twice";
            };
            for (const auto& cell : dump["cells"]) {
                if (!cell["piece"].is_null()) see(cell["piece"]);
            }
            for (const auto& socket : dump["sockets"]) {
                // A bonus socket's weapon is also on its cell.
                if (!socket["weapon"].is_null() && !socket["bonus"].get<bool>()) see(socket["weapon"]);
            }
            std::multiset<int> saved;
            for (const auto& w : before.board->weaponsList) saved.insert(w.level);
            for (const auto& c : before.board->cratesList) saved.insert(c.weaponLevel);
            EXPECT_EQ(shown, saved) << "the restored board is not the saved one";
            const SaveAudit live = AuditSave(dump["store"].get<PlainStore>(), rules);
            EXPECT_TRUE(live.Ok()) << live.Describe();
        }
        before = after;
        previous = *plain;

        // Every credit rounds the balance and the lifetime total to their
        // 7-digit texts; past a million a credit of 18.8 coins adds 19 to the
        // total, and after thousands of them the two no longer add up to the
        // coin. So the test banks the coins now and then, keeping each
        // trial's ledger small enough to add up to the last coin.
        if (after.totalCoin > BANK_ABOVE || after.coin > BANK_ABOVE) {
            const float kept = std::min(after.coin, BANK_ABOVE);
            ASSERT_TRUE(EditStore(data, [kept](platform::KeyValueStore&) {
                CPrefStore::SetFloat("coin", kept);
                CPrefStore::SetFloat("total_coin", 0);
            }));
            rules.startCoins = static_cast<float>(kept + after.coinsSpent);
            before.totalCoin = 0;
            previous.erase("total_coin");
        }
    }
    // The kills must have come while the game was busy, not after it ended.
    EXPECT_GT(killed, TRIALS * 3 / 4);
    EXPECT_GE(finished, TRIALS / FINISH_EVERY);
    purchases += before.purchases;
    walls += before.wallLevel;
    EXPECT_GT(purchases, TRIALS / 2) << "the games got somewhere across the kills";
    EXPECT_GT(walls, TRIALS / 10);
    RecordProperty("purchases", purchases);
    RecordProperty("walls", walls);
}

}  // namespace
