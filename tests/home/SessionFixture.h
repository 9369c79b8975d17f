#pragma once
// The real home scene with what the session's tests look at: weapons of
// chosen figures on cells and in sockets, the panels, the toasts, and what
// the disk holds at this very moment (as a crash would leave it). The guide
// is marked finished so its gifts and refusals stay out of the way, unless a
// test keeps it running.
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "board/MilitaryCrate.h"
#include "board/Weapon.h"
#include "common/HomeFixture.h"
#include "economy/CurrencyController.h"
#include "firing/WallManager.h"
#include "firing/WeaponSocket.h"
#include "firing/WeaponSocketLocked.h"
#include "firing/WeaponSocketManager.h"
#include "platform/KeyValueStore.h"
#include "store/CPrefStore.h"
#include "store/CUtils.h"
#include "home/HomeController.h"
#include "store/Utils.h"
#include "shell/Toast.h"

// What a test weapon shoots like.
struct WeaponFigures {
    float speed = 1;
    float earnings = 10;
    int maxDurability = 25;
    int durability = -1;  // -1: full
    float damage = 1;
};

class SessionFixture : public HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        if (guideDone_) Dravik::Utils::SetWheelOfFortuneUnlock();
        Wait(0.1);
    }
    // Time away that the content's pace pays as `seconds` of fire.
    double AwayFiring(double seconds) {
        return Home().offlineTresholdTime + seconds * Home().offlineRate;
    }
    // Call from a constructor to play with the guide running.
    void KeepGuideRunning() { guideDone_ = false; }

    HomeController& Home() { return *HomeController::instance; }
    // The settings dialog, then its options page.
    void OpenOptions() {
        Tap("settings");
        Wait(0.6);
        Tap("pause.options");
        Wait(0.6);
    }
    MergingManager& Grid() { return *Home().mergingManager; }
    MergingPlace& Cell(int i) { return *Grid().GetPlace(i); }
    WeaponSocketManager& Line() { return *Home().socketManager; }
    WeaponSocket& Socket(int i) { return *Line().GetSocket(i); }
    WeaponSocketLocked& Bonus() { return *Line().lockedSocket; }
    WallManager& Wall() { return *WallManager::Instance(); }

    using Figures = WeaponFigures;
    // A weapon of weapon index `index` on a cell, with the figures a test wants.
    Weapon* Put(int cell, Figures f = {}, int index = 0) {
        Weapon* w = Home().SpawnAWeapon(index, &Cell(cell), false, -1, nullptr);
        w->speed = f.speed;
        w->earnings = f.earnings;
        w->damage = f.damage;
        w->maxDurability = f.maxDurability;
        w->durability = f.durability < 0 ? f.maxDurability : f.durability;
        return w;
    }
    // The same weapon started in a socket the way a drop starts it.
    Weapon* Socketed(int socket, Figures f = {}, int cell = 0, int index = 0) {
        Weapon* w = Put(cell, f, index);
        w->weaponSocket = &Socket(socket);
        w->StartShoot();
        return w;
    }
    // A weapon as the templates make it, straight into a socket.
    Weapon* SocketedAsMade(int socket, int index, int cell) {
        Weapon* w = Home().SpawnAWeapon(index, &Cell(cell), false, -1, nullptr);
        w->weaponSocket = &Socket(socket);
        w->StartShoot();
        return w;
    }

    float Coins() { return CurrencyController::GetBalance(CurrencyController::COIN); }
    float Rubies() { return CurrencyController::GetBalance(CurrencyController::RUBY); }
    void SetCoins(float n) { CurrencyController::SetBalance(CurrencyController::COIN, n); }
    void SetRubies(float n) { CurrencyController::SetBalance(CurrencyController::RUBY, n); }
    void SetSpeedPoints(float n) { CurrencyController::SetBalance(CurrencyController::SPEED, n); }
    // The game was last paused or quit `seconds` ago.
    void AwayFor(double seconds) {
        CUtils::SetActionTime("offline_earning", CUtils::GetCurrentTime() - seconds);
    }

    bool Open(const char* panel) {
        const nlohmann::json panels = Dump()["panels"];
        return std::find(panels.begin(), panels.end(), panel) != panels.end();
    }
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        if (Toast::instance) {
            for (const auto& shown : Toast::instance->History()) out.push_back(shown.text);
        }
        return out;
    }

    // Quits, then stores `text` under `key` as it is (a record the game did
    // not write), and starts again.
    void RestartWithStored(const std::string& key, const std::string& text, bool raw = false) {
        GetApp().Quit();
        if (raw) {
            CPrefStore::Store()->SetString(key, text);
        } else {
            CPrefStore::SetString(key, text);
        }
        Restart();
    }

    // Reads a stored text as the disk holds it now: the store's files are
    // copied aside and opened there, so what was only changed in memory is
    // not seen.
    std::string OnDisk(const std::string& key, const std::string& fallback = "(missing)") {
        namespace fs = std::filesystem;
        platform::KeyValueStore* live = CPrefStore::Store();
        const fs::path file = live->FilePath();
        std::random_device rd;
        const fs::path copy = fs::temp_directory_path() / ("breachline-disk-" + std::to_string(rd()));
        fs::create_directories(copy);
        for (const char* suffix : {"", "-wal"}) {
            std::error_code ec;
            fs::copy_file(file.string() + suffix,
                          copy / (std::string(platform::KeyValueStore::FILE_NAME) + suffix), ec);
        }
        std::string value;
        {
            auto opened = platform::KeyValueStore::Open(copy);
            CPrefStore::Attach(opened.store.get());
            value = CPrefStore::HasKey(key) ? CPrefStore::GetString(key) : fallback;
            CPrefStore::Attach(live);
        }
        std::error_code ec;
        fs::remove_all(copy, ec);
        return value;
    }

  private:
    bool guideDone_ = true;
};
