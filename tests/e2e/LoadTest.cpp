// Hours of game time at full tilt: every socket firing (the bonus socket
// too), the speed boost on throughout, walls breaking and their bonuses
// claimed, worn weapons reloaded. The game's memory is measured once it has
// settled and again at the end; it must not grow beyond MAX_GROWTH_KB.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "RunGame.h"
#include "SaveAudit.h"
#include "store/CPrefStore.h"

extern char** environ;

namespace {

constexpr long long START = 1798027200;  // 2026-12-23 12:00 local
constexpr double GAME_HOURS = 3;
constexpr double SETTLED_HOURS = 0.5;  // memory is measured from here on
// What a long session may add: caches that fill once (text and art sizes
// seen for the first time) settle well inside the first half hour.
constexpr long MAX_GROWTH_KB = 4 * 1024;
constexpr int WEAPON_LEVEL = 10;

long RssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// Four weapons in the plain sockets and one in the bonus socket, the socket
// open and the boost running for days, the whole board, rubies for reloads.
void Seed(const std::filesystem::path& data) {
    std::string record = R"({"weaponsList":[)";
    for (int socket = 0; socket < 5; ++socket) {
        if (socket > 0) record += ",";
        record +=
            fmt::format(R"({{"level":{},"durability":57,"shooting":true,"placeIndex":{},"socketIndex":{}}})",
                        WEAPON_LEVEL, socket, socket);
    }
    record += R"(],"cratesList":[]})";
    ASSERT_TRUE(EditStore(data, [&record](platform::KeyValueStore&) {
        const double days = 10 * 24 * 3600.0;
        CPrefStore::SetDouble("speed_x2_time", START + days);
        CPrefStore::SetDouble("bonus_slot_time", START + days);
        CPrefStore::SetFloat("ruby", 1e6f);
        CPrefStore::SetBool("wheel_fortune_unlock", true);
        CPrefStore::SetInt("num_of_places", 13);
        CPrefStore::SetInt("unlocked_weapon", WEAPON_LEVEL);
        CPrefStore::SetString("saved_list_weapons", record);
    }));
}

TEST(Load, HoursAtFullBoostWithEverySocketFiringDoNotGrowTheMemory) {
#if defined(BL_SANITIZED)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine: growth cannot be measured";
#endif
    TempDir dir;
    const auto data = dir.path / "data";
    Seed(data);

    // A round of five game seconds: claim whatever panel a wall opened, then
    // reload one plain socket (its panel's pay button at 369 1157).
    std::string script;
    const int rounds = static_cast<int>(GAME_HOURS * 3600 / 5);
    const int settled = static_cast<int>(SETTLED_HOURS * 3600 / 5);
    for (int n = 0; n < rounds; ++n) {
        if (n == settled) script += "dump " + dir.File("settled.json") + "\n";
        script += "wait 5\ndismiss\ntap @socket:" + std::to_string(n % 4) + "\ntap 369 1157\ndismiss\n";
    }
    script += "dump " + dir.File("end.json") + "\n";
    const std::string scriptFile = dir.Write("load.txt", script);

    const std::string log = dir.File("run.log");
    std::vector<std::string> args = {"--headless", "--start-time", std::to_string(START),
                                     "--data-dir", data.string(),  "--script",
                                     scriptFile};
    std::vector<char*> argv = {const_cast<char*>(BL_BINARY)};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, BL_BINARY, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // The dumps say what the game held when each was taken; the peak is
    // sampled meanwhile.
    const auto started = std::chrono::steady_clock::now();
    long peakKb = 0;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        peakKb = std::max(peakKb, RssKb(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    const auto settledDump = ReadJson(dir.File("settled.json"));
    const auto end = ReadJson(dir.File("end.json"));
    ASSERT_TRUE(settledDump.is_object() && end.is_object());
    const long settledKb = settledDump["memory"]["residentKb"].get<long>();
    const long endKb = end["memory"]["residentKb"].get<long>();
    ASSERT_GT(settledKb, 0);
    ASSERT_GT(endKb, 0);
    // The run was what it set out to be: boosted throughout, every socket
    // busy, walls falling one after another.
    EXPECT_TRUE(end["speedBoost"]["running"].get<bool>());
    EXPECT_TRUE(end["sockets"][4]["unlocked"].get<bool>());
    int broken = 0;
    for (const auto& socket : end["sockets"]) {
        EXPECT_FALSE(socket["weapon"].is_null()) << socket;
        broken += socket["broken"].get<bool>();
    }
    EXPECT_LE(broken, 2) << "worn weapons are reloaded as they go";
    EXPECT_LT(end["balances"]["ruby"].get<double>(), 1e6) << "and the reloads were paid for";
    EXPECT_GT(end["wall"]["level"].get<int>(), settledDump["wall"]["level"].get<int>());
    EXPECT_GT(end["totals"]["coin"].get<double>(), settledDump["totals"]["coin"].get<double>());

    std::cout << "load: " << GAME_HOURS << " h of game time in " << seconds << " s; memory " << settledKb
              << " kB after " << SETTLED_HOURS << " h, " << endKb << " kB at the end (peak " << peakKb
              << " kB); walls " << settledDump["wall"]["level"] << " -> " << end["wall"]["level"] << "\n";
    RecordProperty("settledKb", static_cast<int>(settledKb));
    RecordProperty("endKb", static_cast<int>(endKb));
    EXPECT_LE(endKb - settledKb, MAX_GROWTH_KB);
}

}  // namespace
