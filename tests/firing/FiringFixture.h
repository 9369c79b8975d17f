#pragma once
// The real home scene with firing-line helpers: put a weapon of chosen
// figures in a socket, read the sockets and the wall from the state dump,
// and count what the player was paid. The guide is marked finished unless a
// test asks for it, so its free gifts stay out of the sums.
#include <string>
#include <vector>

#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "board/Weapon.h"
#include "common/HomeFixture.h"
#include "economy/CurrencyController.h"
#include "firing/ShootWeapon.h"
#include "firing/WallManager.h"
#include "firing/WeaponSocket.h"
#include "firing/WeaponSocketLocked.h"
#include "firing/WeaponSocketManager.h"
#include "store/CUtils.h"
#include "home/HomeController.h"
#include "store/Utils.h"
#include "shell/Toast.h"

class FiringFixture : public HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        if (guideDone_) Dravik::Utils::SetWheelOfFortuneUnlock();
        Wait(0.1);  // past the first wall's slide-in
    }
    // Call before SetUp (from a constructor) to play with the guide running.
    void KeepGuideRunning() { guideDone_ = false; }

    HomeController& Home() { return *HomeController::instance; }
    WeaponSocketManager& Line() { return *Home().socketManager; }
    WeaponSocket& Socket(int i) { return *Line().GetSocket(i); }
    WeaponSocketLocked& Bonus() { return *Line().lockedSocket; }
    WallManager& Wall() { return *WallManager::Instance(); }
    MergingPlace& Cell(int i) { return *Home().mergingManager->GetPlace(i); }

    struct Figures {
        float speed = 1;
        float earnings = 10;
        int maxDurability = 25;
        int durability = -1;  // -1: full
        float damage = 1;
    };
    // A level-1 weapon on a cell, with the figures a test wants.
    Weapon* Put(int cell, Figures f) {
        Weapon* w = Home().SpawnAWeapon(0, &Cell(cell), false, -1, nullptr);
        w->speed = f.speed;
        w->earnings = f.earnings;
        w->damage = f.damage;
        w->maxDurability = f.maxDurability;
        w->durability = f.durability < 0 ? f.maxDurability : f.durability;
        return w;
    }
    // The same weapon started in a socket the way a drop starts it.
    Weapon* Socketed(int socket, Figures f, int cell = 0) {
        Weapon* w = Put(cell, f);
        w->weaponSocket = &Socket(socket);
        w->StartShoot();
        return w;
    }

    float Coins() { return CurrencyController::GetBalance(CurrencyController::COIN); }
    float Rubies() { return CurrencyController::GetBalance(CurrencyController::RUBY); }
    void SetRubies(float n) { CurrencyController::SetBalance(CurrencyController::RUBY, n); }
    // The boost runs for `seconds` from now (0 ends it).
    void Boost(double seconds) { CUtils::SetActionTime("speed_x2", CUtils::GetCurrentTime() + seconds); }

    nlohmann::json SocketDump(int i) { return Dump()["sockets"][static_cast<size_t>(i)]; }
    nlohmann::json WallDump() { return Dump()["wall"]; }
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        if (Toast::instance) {
            for (const auto& shown : Toast::instance->History()) out.push_back(shown.text);
        }
        return out;
    }
    // Steps frame by frame until `done` holds or `limit` seconds passed; the
    // game time it took.
    template <typename Done>
    double WaitUntil(Done done, double limit = 10) {
        const double start = GetScene().Time();
        while (!done() && GetScene().Time() - start < limit) GetApp().Step(App::FRAME);
        return GetScene().Time() - start;
    }

  private:
    bool guideDone_ = true;
};
