/*
 * Keeps the picture of a socket and its per-second shares in step with the weapon it holds.
 * Placing, picking and wearing out end in SetShares, which makes the manager add up the totals
 * again at once. A tap first tries to put down a piece picked on the board, and what is left of it
 * goes to OnTapped, which the bonus socket replaces.
 */
#include "firing/WeaponSocket.h"

#include <nlohmann/json.hpp>
#include <random>

#include "board/Weapon.h"
#include "firing/WeaponSocketManager.h"
#include "platform/Random.h"
#include "shell/HomeServices.h"

namespace {

// Coins burst where the shot lands: this far above the socket, on the wall.
constexpr float BURST_RISE = 2.1f;

std::mt19937& Random() {
    return platform::Random::Engine();
}

// Draws points in the cube from -1 to 1 until one lies in the ball. About half of the cube is
// ball, so two tries are usual.
platform::Vec3 RandomInsideUnitSphere() {
    std::uniform_real_distribution<float> d(-1.f, 1.f);
    for (;;) {
        const platform::Vec3 p{d(Random()), d(Random()), d(Random())};
        if (p.Length() <= 1.f) return p;
    }
}

}  // namespace

WeaponSocket::WeaponSocket(int index, std::string regularArt, std::string brokenArt)
    : Sprite("socket:" + std::to_string(index), regularArt, {SIZE, SIZE}, KIND),
      socketIndex(index),
      regular(std::move(regularArt)),
      broken(std::move(brokenArt)) {
    hitSize = {SIZE, SIZE};
    drawOrder = DRAW_ORDER;
}

WeaponSocketManager* WeaponSocket::Manager() {
    HomeServices* home = HomeServices::instance;
    return home ? home->socketManager : nullptr;
}

bool WeaponSocket::IsLocked() const {
    return unlockable;
}

void WeaponSocket::SetShares(float earning, float damage) {
    earningPerSec = earning;
    damagePerSec = damage;
    if (WeaponSocketManager* manager = Manager()) manager->CalculatePerSecs();
}

void WeaponSocket::PlaceWeapon(Weapon* weapon) {
    // An occupied socket ignores the call, which is why ReloadWeapon resets socketWeapon before
    // placing the same weapon again.
    if (!IsEmpty() || !weapon) return;
    socketWeapon = weapon;
    const bool working = weapon->durability > 0;
    // IsBroken compares art with broken, so the picture chosen here is also the state that the
    // drop code reads.
    art = working ? regular : broken;
    if (working) {
        SetShares(weapon->GetEarningPerSecond(), weapon->GetDamagePerSecond());
    } else {
        SetShares(0, 0);
    }
}

void WeaponSocket::PickWeapon() {
    if (IsEmpty()) return;
    socketWeapon.Reset();
    art = regular;
    SetShares(0, 0);
}

// The weapon stays in socketWeapon, so the socket is not empty and a tap still opens the reload
// panel.
void WeaponSocket::OnWeaponBroke() {
    SetShares(0, 0);
    art = broken;
}

void WeaponSocket::ShowShotAnimation() {
    // The random offset reaches one unit each way, so the burst shows 1.1 to 3.1 units above the
    // socket.
    platform::Vec3 at = WorldPosition() + RandomInsideUnitSphere();
    at.y += BURST_RISE;
    at.z = 0;
    if (HomeServices* home = HomeServices::instance) home->ShowCoinEffect(at);
}

// ---- Taps ----------------------------------------------------------------------

bool WeaponSocket::OnPress(const platform::PointerEvent&) {
    return true;
}

void WeaponSocket::OnClick(const platform::PointerEvent&) {
    HomeServices* home = HomeServices::instance;
    if (!home || home->IsDialogShowed()) return;
    if (Weapon::PlacePickedAt(*this)) return;
    OnTapped();
}

void WeaponSocket::OnTapped() {
    if (IsLocked() || IsEmpty()) return;
    // HomeServices is used without a check because OnClick has already returned when there is
    // none.
    HomeServices::instance->ShowReloadPanel(socketWeapon.Get());
}

// ---- State dump ----------------------------------------------------------------

nlohmann::json WeaponSocket::Describe() const {
    const Weapon* weapon = socketWeapon.Get();
    return {{"index", socketIndex},
            {"bonus", unlockable},
            {"locked", IsLocked()},
            {"broken", IsBroken()},
            {"weapon", weapon ? weapon->Describe() : nlohmann::json(nullptr)},
            {"earningPerSec", earningPerSec},
            {"damagePerSec", damagePerSec}};
}
