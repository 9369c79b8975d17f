#pragma once
// What the game's benchmarks share: a throw-away data folder, the real game
// run inside the benchmark process, the save of a long-played game to start it
// on, a busy home scene, and the game binary run as a child process (start-up
// and memory are properties of the whole program, not of a function).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "App.h"
#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "board/Weapon.h"
#include "boosters/Helicopter.h"
#include "boosters/SpeedX2Dialog.h"
#include "economy/CurrencyController.h"
#include "economy/LevelUpBonus.h"
#include "firing/ShootWeapon.h"
#include "firing/WallManager.h"
#include "firing/WeaponSocket.h"
#include "firing/WeaponSocketLocked.h"
#include "firing/WeaponSocketManager.h"
#include "home/HomeController.h"
#include "home/OfflineEarning.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "store/CPrefStore.h"
#include "store/CUtils.h"
#include "store/Utils.h"

extern char** environ;

namespace bench {

namespace fs = std::filesystem;
using Dravik::Utils;

// 2026-12-23 12:00 local time, as the scene tests use: no day turns over
// during a benchmark.
inline constexpr double START_TIME = 1798027200.0;
// What "a long-played game" means here.
inline constexpr int LONG_PLAYED_KEYS = 60;
inline constexpr int FULL_BOARD_CELLS = 12;
inline constexpr int PLAIN_SOCKETS = 4;
inline constexpr int BONUS_SOCKET = 4;

class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "bl-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return path_; }
    bool Ok() const { return !path_.empty(); }

  private:
    fs::path path_;
};

// The game's info lines would drown the benchmark's table.
class QuietLog {
  public:
    QuietLog() {
        platform::Log::SetSink([](platform::LogLevel, const std::string&) {});
    }
    ~QuietLog() { platform::Log::SetSink({}); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

inline Options GameOptions(const fs::path& dataDir, bool headless, double startTime = START_TIME) {
    Options o;
    o.headless = headless;
    o.dataDir = dataDir.string();
    o.assets = BL_SOURCE_ASSETS;
    o.startTime = startTime;
    return o;
}

// The whole game in this process, as a scripted run has it (fake clocks):
// headless, or with the window under whatever SDL video driver is set.
class Game {
  public:
    explicit Game(const fs::path& dataDir, bool headless = true, double startTime = START_TIME)
        : app_(std::make_unique<App>(GameOptions(dataDir, headless, startTime))) {
        int code = 0;
        ok_ = app_->Start(code) && HomeController::instance != nullptr;
    }
    ~Game() {
        if (ok_) app_->Quit();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool Ok() const { return ok_; }
    App& GetApp() { return *app_; }
    HomeController& Home() { return *HomeController::instance; }
    platform::Scene& GetScene() { return app_->CurrentScene(); }

  private:
    std::unique_ptr<App> app_;
    bool ok_ = false;
};

// Every flag a finished guide leaves behind.
inline void FinishTheGuide() {
    Utils::SetBuyedWeapon(20);
    Utils::SetMergedWeapon();
    Utils::SetShootWeapon();
    Utils::SetSocketPanel();
    Utils::SetReloadWeapon();
    Utils::SetLockedSocket();
    Utils::SetShopUnlock();
    Utils::SetSpeedUpButton();
    Utils::SetSpeedUpUnlock();
    Utils::SetHelicopterUnlock();
    Utils::SetWheelOfFortuneButton();
    Utils::SetWheelOfFortuneUnlock();
}

// Puts a new weapon of `index` into `socket` the way a drop does: plain
// sockets take it off the board, the bonus socket leaves it on its cell.
inline Weapon* SocketAWeapon(HomeController& home, int index, MergingPlace* cell, WeaponSocket* socket) {
    Weapon* weapon = home.SpawnAWeapon(index, cell, false, -1, socket);
    if (weapon) weapon->StartShoot();
    return weapon;
}

// Writes the save of a long-played game into `dataDir`: the guide finished,
// twenty weapon levels reached, a full board of 12 cells, four plain sockets
// and the open bonus socket firing, and 60 stored keys in all. False when the
// game would not start.
inline bool MakeLongPlayedGame(const fs::path& dataDir, double startTime = START_TIME) {
    {
        Game first(dataDir, true, startTime);
        if (!first.Ok()) return false;
        FinishTheGuide();
        Utils::SetNumOfPlaces(FULL_BOARD_CELLS);
        Utils::SetUnlockedWeaponLevel(20);
        Utils::SetCurrentWeaponIndex(17);
        Utils::SetUnlockedSocketLevel(3);
        Utils::SetPlayerLevel(14);
        Utils::SetXPPoint(35);
        Utils::SetPassLevelPoint(40);
        // Walls that hold a while against these weapons, as in a long game.
        Utils::SetWallLevel(19);
        for (int i = 0; i < 20; ++i) Utils::SetPrice(i, Utils::GetPrice(i) * 3.5f);
        CurrencyController::SetBalance(CurrencyController::COIN, 4.2e15f);
        CurrencyController::SetBalance(CurrencyController::RUBY, 340);
        CurrencyController::SetBalance(CurrencyController::SPEED, 1200);
        for (int c = 0; c < CurrencyController::COUNT; ++c) CurrencyController::SetTotalEarning(c, 9.9e16f);
    }
    Game game(dataDir, true, startTime);
    if (!game.Ok()) return false;
    HomeController& home = game.Home();
    MergingManager& board = *home.mergingManager;
    if (static_cast<int>(board.places.size()) != FULL_BOARD_CELLS) return false;
    for (int s = 0; s < PLAIN_SOCKETS; ++s)
        SocketAWeapon(home, 12 + s, board.GetPlace(s), home.socketManager->GetSocket(s));
    for (int c = 0; c < FULL_BOARD_CELLS; ++c)
        home.SpawnAWeapon(4 + c, board.GetPlace(c), false, -1, nullptr);
    auto* bonus = home.socketManager->GetSocket(BONUS_SOCKET)->AsBonusSocket();
    if (!bonus) return false;
    bonus->UnlockSocket();
    bonus->AddSocketTime(24 * 3600);
    Weapon* lent = board.GetPlace(FULL_BOARD_CELLS - 1)->GetWeapon();
    lent->weaponSocket = bonus;
    lent->StartShoot();
    game.GetApp().Advance(1.0);
    // The rest of a long game's keys: the ruby prices of the levels seen.
    for (int i = 0; static_cast<int>(CPrefStore::Store()->Keys().size()) < LONG_PLAYED_KEYS; ++i)
        Utils::SetPriceRuby(i, Utils::GetPriceRuby(i) + 1);
    CPrefStore::Save();
    return true;
}

// What a player at a busy home screen does: the helicopter patrols a few legs
// and leaves, so it is called again; a level bonus offered is claimed at once.
inline void KeepItBusy(HomeController& home) {
    if (home.helicopter && home.helicopter->GetState() == Helicopter::State::Away)
        home.helicopter->SpawnHelicopter();
    if (home.levelBonus && home.levelBonus->IsActive()) home.levelBonus->ClaimClick();
    // The restart of a long-played save opens the earnings for the time away;
    // a player takes them and plays on.
    if (home.offEarning && home.offEarning->IsActive()) home.offEarning->ClaimClick();
}

// Makes the running home scene as busy as it gets: the boost on for two hours
// (every socket fires twice as fast and the coin rain falls), the bonus socket
// open as long, the helicopter patrolling, and weapons that never wear out, so
// every socket keeps firing. The restored weapons take their sockets 0.5 s
// apart, so this first plays three seconds of the restart.
inline void MakeBusy(Game& game) {
    HomeController& home = game.Home();
    game.GetApp().Advance(3.0);
    home.speedX2Dialog->EarnSpeedX2(2 * 3600);
    if (auto* bonus = home.socketManager->GetSocket(BONUS_SOCKET)->AsBonusSocket())
        bonus->AddSocketTime(2 * 3600);
    for (WeaponSocket* socket : home.socketManager->socketList) {
        if (Weapon* w = socket->socketWeapon.Get()) w->durability = w->maxDurability = 1 << 30;
    }
    KeepItBusy(home);
    game.GetApp().Advance(1.0);
    KeepItBusy(home);
}

// How many sockets hold a weapon that is firing.
inline int FiringSockets(HomeController& home) {
    int firing = 0;
    for (WeaponSocket* socket : home.socketManager->socketList) {
        const Weapon* w = socket->socketWeapon.Get();
        const ShootWeapon* copy = w ? w->shootWeapon.Get() : nullptr;
        if (copy && copy->IsFiring()) ++firing;
    }
    return firing;
}

// ---- The game as a child process -------------------------------------------

// How a child run marks the moment it is timed to.
enum class Mark {
    // The first byte of what a script writes to /dev/fd/3 ("dump /dev/fd/3"),
    // for scripted runs. The pipe is kept small, so the child is still in
    // that write, alive, when its resident set is read.
    Pipe,
    // The first picture the window shows: SDL's offscreen driver writes every
    // frame it is given to a BMP file in the working folder when
    // SDL_VIDEO_OFFSCREEN_SAVE_FRAMES is set, and the file's creation is the
    // moment. For a player's run of the window (real clocks, every frame
    // drawn); the child is told to quit (SIGTERM) after `playSeconds`.
    FirstPicture,
    // `playSeconds` after the spawn; then the child is told to quit.
    Time,
};

struct ChildOptions {
    std::vector<std::string> args;
    std::vector<std::string> env;  // added to this process's environment
    Mark mark = Mark::Pipe;
    double playSeconds = 0;    // FirstPicture, Time: how long the child runs after the mark
    double settleSeconds = 0;  // Time: the mark comes this long after the spawn
    double timeoutSeconds = 30;
    pid_t alsoTimed = 0;  // another process whose CPU over the play is wanted (the X server)
};

struct ChildRun {
    bool ok = false;
    int exitCode = -1;
    double toMarkSeconds = 0;       // from the spawn to the mark
    double totalSeconds = 0;        // from the spawn to its exit
    long peakRssKb = 0;             // the child's peak resident set (VmHWM), read after the mark (and play)
    double cpuSeconds = 0;          // user + system time of the child over its whole run
    double playCpuSeconds = 0;      // user + system time of the child from the mark to the end of play
    double alsoPlayCpuSeconds = 0;  // the same for ChildOptions::alsoTimed
    long rssKb = 0;                 // the child's resident set at the end of play
    int threads = 0;                // the child's threads at the end of play
};

// A memory figure of a live process from /proc ("VmHWM:" the peak resident
// set, "VmRSS:" the resident set now), in kB; getrusage would also count the
// memory of the benchmark process it was spawned from.
inline long StatusKb(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + field.size());
    }
    return 0;
}
inline long PeakRssKb(pid_t pid) {
    return StatusKb(pid, "VmHWM:");
}
inline long RssKb(pid_t pid) {
    return StatusKb(pid, "VmRSS:");
}

inline int ThreadCount(pid_t pid) {
    std::error_code ec;
    const fs::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", ec);
    return ec ? 0 : static_cast<int>(std::distance(tasks, fs::directory_iterator{}));
}

// User + system time of a live process so far, from /proc.
inline double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const size_t close = text.rfind(')');  // the name may hold spaces
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field && i <= 15; ++i) {
        if (i == 14 || i == 15) ticks += std::atof(field.c_str());  // utime, stime
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Runs the game binary as a player would start it.
inline ChildRun RunGame(const ChildOptions& options) {
    using Clock = std::chrono::steady_clock;
    ChildRun run;
    TempDir work;
    int mark[2];
    if (!work.Ok() || pipe(mark) != 0) return run;
    fcntl(mark[1], F_SETPIPE_SZ, 4096);
    int watch = -1;
    if (options.mark == Mark::FirstPicture) {
        watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (watch < 0 || inotify_add_watch(watch, work.Path().c_str(), IN_CREATE) < 0) return run;
    }
    std::vector<std::string> argStore{BL_BINARY};
    argStore.insert(argStore.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    envStore.insert(envStore.end(), options.env.begin(), options.env.end());
    if (options.mark == Mark::FirstPicture) envStore.emplace_back("SDL_VIDEO_OFFSCREEN_SAVE_FRAMES=1");
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In this order: the read end may itself be fd 3.
    posix_spawn_file_actions_addclose(&actions, mark[0]);
    posix_spawn_file_actions_adddup2(&actions, mark[1], 3);
    if (mark[1] != 3) posix_spawn_file_actions_addclose(&actions, mark[1]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, work.Path().c_str());
    const auto start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(mark[1]);
    if (rc != 0) {
        close(mark[0]);
        if (watch >= 0) close(watch);
        return run;
    }
    bool marked = false;
    if (options.mark == Mark::Pipe) {
        char byte = 0;
        ssize_t got = 0;
        do {
            got = read(mark[0], &byte, 1);
        } while (got < 0 && errno == EINTR);
        marked = got == 1;
    } else if (options.mark == Mark::FirstPicture) {
        pollfd wait{watch, POLLIN, 0};
        const int ms = static_cast<int>(options.timeoutSeconds * 1000);
        marked = poll(&wait, 1, ms) == 1;
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double>(options.settleSeconds));
        marked = true;
    }
    run.toMarkSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpuAtMark = marked ? CpuSeconds(pid) : 0;
    const double alsoAtMark = options.alsoTimed > 0 ? CpuSeconds(options.alsoTimed) : 0;
    if (marked && options.mark != Mark::Pipe && options.playSeconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(options.playSeconds));
    if (marked) {
        run.playCpuSeconds = CpuSeconds(pid) - cpuAtMark;
        if (options.alsoTimed > 0) run.alsoPlayCpuSeconds = CpuSeconds(options.alsoTimed) - alsoAtMark;
        run.peakRssKb = PeakRssKb(pid);
        run.rssKb = RssKb(pid);
        run.threads = ThreadCount(pid);
    }
    if (options.mark != Mark::Pipe) kill(pid, SIGTERM);
    // Drain the rest so the child never blocks on a full pipe.
    char sink[4096];
    while (read(mark[0], sink, sizeof sink) > 0) {
    }
    close(mark[0]);
    if (watch >= 0) close(watch);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.totalSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.ok = marked && WIFEXITED(status);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return run;
}

inline bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Copies a data folder (the store and its journal) so every run starts from
// the same save.
inline bool CopyDataDir(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::create_directories(to, ec);
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        if (entry.path().filename() == platform::KeyValueStore::LOCK_NAME) continue;
        fs::copy(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) return false;
    }
    return true;
}

}  // namespace bench
