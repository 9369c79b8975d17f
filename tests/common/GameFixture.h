#pragma once
// The real home scene with the helpers the board, firing and session tests
// share: weapons of chosen figures on cells and in sockets, the balances and
// the toasts. The guide is marked finished so its gifts and refusals stay out
// of the way, unless a test keeps it running.
#include <string>
#include <vector>

#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "board/Weapon.h"
#include "common/HomeFixture.h"
#include "economy/CurrencyController.h"
#include "firing/WallManager.h"
#include "firing/WeaponSocket.h"
#include "firing/WeaponSocketLocked.h"
#include "firing/WeaponSocketManager.h"
#include "home/HomeController.h"
#include "shell/Toast.h"
#include "store/Utils.h"

// What a test weapon shoots like.
struct WeaponFigures {
    float speed = 1;
    float earnings = 10;
    int maxDurability = 25;
    int durability = -1;  // -1: full
    float damage = 1;
};

class GameFixture : public HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        if (guideDone_) Dravik::Utils::SetWheelOfFortuneUnlock();
        Wait(0.1);  // past the first wall's slide-in
    }
    // Call before SetUp (from a constructor) to play with the guide running.
    void KeepGuideRunning() { guideDone_ = false; }

    HomeController& Home() { return *HomeController::instance; }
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

    float Coins() { return CurrencyController::GetBalance(CurrencyController::COIN); }
    float Rubies() { return CurrencyController::GetBalance(CurrencyController::RUBY); }
    void SetRubies(float n) { CurrencyController::SetBalance(CurrencyController::RUBY, n); }

    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        if (Toast::instance) {
            for (const auto& shown : Toast::instance->History()) out.push_back(shown.text);
        }
        return out;
    }

  private:
    bool guideDone_ = true;
};
