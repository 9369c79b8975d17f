#pragma once
// The shared game scene with what the session's tests look at besides: the
// panels, time away, a record stored as the game did not write it, and what
// the disk holds at this very moment (as a crash would leave it).
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/MilitaryCrate.h"
#include "common/GameFixture.h"
#include "platform/KeyValueStore.h"
#include "store/CPrefStore.h"
#include "store/CUtils.h"

class SessionFixture : public GameFixture {
  protected:
    // Time away that the content's pace pays as `seconds` of fire.
    double AwayFiring(double seconds) { return Home().offlineTresholdTime + seconds * Home().offlineRate; }
    // The settings dialog, then its options page.
    void OpenOptions() {
        Tap("settings");
        Wait(0.6);
        Tap("pause.options");
        Wait(0.6);
    }
    // A weapon as the templates make it, straight into a socket.
    Weapon* SocketedAsMade(int socket, int index, int cell) {
        Weapon* w = Home().SpawnAWeapon(index, &Cell(cell), false, -1, nullptr);
        w->weaponSocket = &Socket(socket);
        w->StartShoot();
        return w;
    }

    void SetCoins(float n) { CurrencyController::SetBalance(CurrencyController::COIN, n); }
    void SetSpeedPoints(float n) { CurrencyController::SetBalance(CurrencyController::SPEED, n); }
    // The game was last paused or quit `seconds` ago.
    void AwayFor(double seconds) {
        CUtils::SetActionTime("offline_earning", CUtils::GetCurrentTime() - seconds);
    }

    bool Open(const char* panel) {
        const nlohmann::json panels = Dump()["panels"];
        return std::find(panels.begin(), panels.end(), panel) != panels.end();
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
};
