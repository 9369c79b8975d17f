// The shooting side of a weapon piece: a drop on a socket, firing from it,
// wear, the per-second figures, the durability top-up, reload and
// dismantling. The board side (dragging, the release rules, merging) is in
// board/Weapon.cpp.
#include <algorithm>
#include <cmath>

#include "board/MergingPlace.h"
#include "board/Weapon.h"
#include "economy/CurrencyController.h"
#include "firing/ShootWeapon.h"
#include "firing/WallManager.h"
#include "firing/WeaponSocket.h"
#include "firing/WeaponSocketManager.h"
#include "platform/Scene.h"
#include "shell/Haptics.h"
#include "shell/HomeServices.h"
#include "shell/Sound.h"
#include "shell/Timer.h"
#include "shell/Toast.h"
#include "store/Utils.h"

using Dravik::Utils;

namespace {

// A weapon firing from the bonus socket is drawn see-through on its cell.
constexpr platform::Color BONUS_TINT{1, 1, 1, 0.5f};

// Per-second figures are whole numbers, halves going to the even neighbour
// (2.5 gives 2, 3.5 gives 4).
float RoundHalfEven(float v) {
    const float down = std::floor(v);
    const float rest = v - down;
    if (rest > 0.5f) return down + 1;
    if (rest < 0.5f) return down;
    return std::fmod(down, 2.f) == 0 ? down : down + 1;
}

void PlaySound(Sound::Others effect) {
    if (Sound::instance) Sound::instance->Play(effect, 1);
}

}  // namespace

// ---- A drop on the firing line ------------------------------------------------

bool Weapon::DropOnSocket() {
    HomeServices* home = HomeServices::instance;
    if (!home || !home->socketManager) return false;
    for (WeaponSocket* socket : home->socketManager->socketList) {
        if (!socket || socket->IsLocked()) continue;
        if (platform::Distance(socket->WorldPosition(), WorldPosition()) >= DROP_REACH) continue;
        if (!socket->IsEmpty()) {
            if (!socket->IsBroken()) continue;
            // Dropped on a worn-out weapon: say why the piece goes back.
            if (Toast::instance) Toast::instance->ShowMessage(WORN_SOCKET_MESSAGE, 2);
            if (Sound::instance) Sound::instance->Play(Sound::Others::Unswap, 1);
            Haptics::Warning();
            if (mergingPlace) SnapInto(*mergingPlace);
            return true;
        }
        weaponSocket = socket;
        StartShoot();
        if (Sound::instance) Sound::instance->Play(Sound::Others::Start, 1);
        return true;
    }
    return false;
}

// ---- The shooting switch ----------------------------------------------------------

void Weapon::ConnectShooting() {
    WallManager::onEnableShooting.Add(*this, [this](bool isTrue) { OnEnableShooting(isTrue); });
    // A weapon made while a broken wall is falling hears the switch as it
    // stands, so it cannot pay for a wall that is already gone.
    if (const WallManager* wall = WallManager::Instance()) canShoot = wall->IsShootingEnabled();
}

void Weapon::DisconnectShooting() {
    WallManager::onEnableShooting.Remove(*this);
}

void Weapon::OnEnableShooting(bool isTrue) {
    canShoot = isTrue;
}

// ---- Per-second figures --------------------------------------------------------------

float Weapon::GetEarningPerSecond() const {
    return RoundHalfEven(earnings / speed);
}

float Weapon::GetDamagePerSecond() const {
    return RoundHalfEven(damage / speed);
}

// ---- Starting ----------------------------------------------------------------------------

void Weapon::StartShootInSecond(float time) {
    Timer::Schedule(*this, time, [this] { StartShoot(); });
}

ShootWeapon* Weapon::SpawnAShootWeapon() {
    ShootWeapon* copy =
        shootWeaponTemplate ? shootWeaponTemplate(*this) : GetScene().Create<ShootWeapon>(nullptr, Art());
    if (!copy) return nullptr;
    copy->localPosition = {};
    copy->localRotation = 0;
    copy->localScale = {1, 1, 1};
    copy->weapon = this;
    shootWeapon = copy;
    return copy;
}

void Weapon::StartShoot() {
    if (shooting) return;  // already firing (a restore racing a drop)
    // Only the first shot is a step of the guide: a restored weapon starting
    // again must leave the hint of a later step alone.
    if (!Utils::IsGuideDone() && !Utils::GetShootWeapon()) {
        Utils::SetShootWeapon();
        onFirstShot.Raise();
    }
    HomeServices* home = HomeServices::instance;
    if (!weaponSocket) {
        WeaponSocketManager* manager = home ? home->socketManager : nullptr;
        if (manager) {
            for (WeaponSocket* socket : manager->socketList) {
                // A locked socket would refuse the weapon and leave it firing
                // from nowhere.
                if (socket && socket->IsEmpty() && !socket->IsLocked()) {
                    weaponSocket = socket;
                    break;
                }
            }
        }
    }
    WeaponSocket* socket = weaponSocket.Get();
    if (!socket) return;

    shooting = true;
    ShootWeapon* copy = SpawnAShootWeapon();
    if (copy) {
        copy->SetParent(socket);
        copy->localPosition = {};
        copy->StartShooting();
    }
    socket->PlaceWeapon(this);
    if (copy) copy->SetDurabilityBar(static_cast<float>(durability) / static_cast<float>(maxDurability));

    if (socket->unlockable) {
        // The bonus socket lends the weapon out: it stays on its cell, faded.
        if (mergingPlace) {
            if (Parent() != mergingPlace) SetParent(mergingPlace);
            localPosition = {};
        }
        color = BONUS_TINT;
    } else if (home && home->emptyParent) {
        SetParent(home->emptyParent);
        localPosition = {};
    }
}

// ---- One shot --------------------------------------------------------------------------

void Weapon::ShootWall() {
    // The wall is falling or sliding in: the punch has played, nothing else.
    if (!canShoot) return;
    WeaponSocket* socket = weaponSocket.Get();
    ShootWeapon* copy = shootWeapon.Get();

    if (durability <= 0) {
        if (!Utils::IsGuideDone() && Utils::GetShootWeapon() && !Utils::GetSocketPanel()) {
            onWornOutInGuide.Raise();
        }
        if (copy) copy->StopShooting();
        if (socket) socket->OnWeaponBroke();
        return;
    }

    const bool bonus = socket && socket->unlockable;
    if (!bonus) {
        --durability;
        if (copy) copy->SetDurabilityBar(static_cast<float>(durability) / static_cast<float>(maxDurability));
    }
    if (WallManager* wall = WallManager::Instance()) wall->HitWall(damage);
    PlaySound(Sound::Others::Goal);
    // The boost doubles the shots, not the pay of each.
    CurrencyController::CreditBalance(CurrencyController::COIN, earnings * Utils::SocketMultiplier());
    if (socket) socket->ShowShotAnimation();
    if (copy) copy->PlayFireEffect();
    Haptics::Light();
}

// ---- Durability ------------------------------------------------------------------------

void Weapon::MaxOutDurability() {
    durability = std::min(maxDurability, durability + maxDurability / 2);
    if (ShootWeapon* copy = shootWeapon.Get()) {
        copy->SetDurabilityBar(static_cast<float>(durability) / static_cast<float>(maxDurability));
    }
}

void Weapon::ReloadWeapon() {
    const int before = durability;
    MaxOutDurability();
    if (before > 0) return;  // still firing: its loop never stopped
    if (ShootWeapon* copy = shootWeapon.Get()) copy->StartShooting();
    if (WeaponSocket* socket = weaponSocket.Get()) {
        // Placing again brings back the regular look and the shares.
        socket->socketWeapon.Reset();
        socket->PlaceWeapon(this);
    }
}

// ---- Leaving the firing line -------------------------------------------------------------

void Weapon::OnCompleteReturn() {
    color = platform::Color{};
    shooting = false;
    shootWeapon.Reset();
    weaponSocket.Reset();
    if (!Utils::IsGuideDone() && !Utils::GetReloadWeapon()) {
        Utils::SetReloadWeapon();
        onFirstReturn.Raise();
    }
}

void Weapon::DismantleWeapon(bool isRefund) {
    PlaySound(Sound::Others::Goal);
    Haptics::Warning();
    if (isRefund) {
        CurrencyController::CreditBalance(CurrencyController::COIN, Utils::TrashRefund(level));
        onSold.Raise(level);
    }
    if (shooting) {
        if (WeaponSocket* socket = weaponSocket.Get()) socket->PickWeapon();
        if (ShootWeapon* copy = shootWeapon.Get()) GetScene().Destroy(copy);
    } else if (HomeServices* home = HomeServices::instance) {
        home->ShowCoinEffect(WorldPosition());
    }
    GetScene().Destroy(this);
}
