/*
 * Adds up the shares of the sockets and shows the totals. A socket calls CalculatePerSecs when its
 * shares change. The stored totals leave out the socket multiplier and the speed boost, which come
 * in only when a figure is shown, so buying a level or switching the boost needs new texts but no
 * new sum.
 */
#include "firing/WeaponSocketManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "economy/SocketItem.h"
#include "economy/TrimNumberText.h"
#include "firing/WeaponSocket.h"
#include "firing/WeaponSocketLocked.h"
#include "platform/Scene.h"
#include "shell/Music.h"
#include "store/CPrefStore.h"
#include "store/Const.h"
#include "store/Utils.h"

using Dravik::Utils;

void WeaponSocketManager::OnCreated() {
    // The displays carry the socket multiplier: show a new one at once.
    SocketItem::onLevelBought.Add(*this, [this] { UpdatePerSecTexts(); });
    auto& dump = GetScene().Dump();
    dump.Add(*this, "sockets", [this] { return DescribeSockets(); });
    dump.Add(*this, "perSecond", [this] { return DescribeTotals(); });
    dump.Add(*this, "bonusSocketEnd", [] { return nlohmann::json(WeaponSocketLocked::EndTime()); });
}

void WeaponSocketManager::Start() {
    // A bonus socket that is already set is kept; otherwise the list is searched for it.
    FindLockedSocket();
    CalculatePerSecs();
}

void WeaponSocketManager::FindLockedSocket() {
    if (lockedSocket) return;
    for (WeaponSocket* socket : socketList) {
        if (!socket || !socket->unlockable) continue;
        // AsBonusSocket gives null for a plain socket that has unlockable set. The search ends
        // there all the same, and lockedSocket stays null.
        lockedSocket = socket->AsBonusSocket();
        return;
    }
}

WeaponSocket* WeaponSocketManager::GetSocket(int index) const {
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    if (index < 0 || index >= static_cast<int>(socketList.size())) return nullptr;
    return socketList[static_cast<size_t>(index)];
}

// ---- Totals --------------------------------------------------------------------

void WeaponSocketManager::CalculatePerSecs() {
    // Summed from zero instead of adjusted by differences, so repeated calls are harmless and
    // rounding errors do not pile up.
    earningPerSec = 0;
    damagePerSec = 0;
    for (const WeaponSocket* socket : socketList) {
        if (!socket) continue;
        earningPerSec += socket->earningPerSec;
        damagePerSec += socket->damagePerSec;
    }
    UpdatePerSecTexts();
}

// Sums again before answering, which also refreshes the texts. The result is the plain total,
// without multiplier or boost.
float WeaponSocketManager::EarningPerSec() {
    CalculatePerSecs();
    return earningPerSec;
}

float WeaponSocketManager::DamagePerSec() {
    CalculatePerSecs();
    return damagePerSec;
}

float WeaponSocketManager::SocketMultiplier() {
    return Utils::SocketMultiplier();
}

float WeaponSocketManager::ShownEarningPerSec() const {
    // A total of 10 with a multiplier of 1.5 shows 15, and 30 while the boost runs. The multiplier
    // raises the pay of a shot and the boost the number of shots, so the two multiply.
    return (Utils::IsSpeedX2() ? 2.f : 1.f) * SocketMultiplier() * earningPerSec;
}

float WeaponSocketManager::ShownDamagePerSec() const {
    return (Utils::IsSpeedX2() ? 2.f : 1.f) * SocketMultiplier() * damagePerSec;
}

void WeaponSocketManager::UpdatePerSecTexts() {
    if (earningPerSecTxt)
        earningPerSecTxt->SetText(CPrefStore::FloatToText(ShownEarningPerSec()) + perSecString);
    if (damagePerSecTxt)
        damagePerSecTxt->SetText(CPrefStore::FloatToText(ShownDamagePerSec()) + perSecString);
}

// ---- The boost watch ----------------------------------------------------------------

void WeaponSocketManager::Update(float) {
    const bool boosted = Utils::IsSpeedX2();
    // The boost is polled, and this test lets the button, the texts and the music react only when
    // it switches. Without it the music would be told to play on each update.
    if (boosted == hasSpeedX2) return;
    hasSpeedX2 = boosted;
    if (speedBtn) speedBtn(hasSpeedX2);
    UpdatePerSecTexts();
    if (Music::instance) Music::instance->Play(hasSpeedX2 ? Music::Type::SpeedX2 : Music::Type::MainMusic);
}

// ---- State dump ----------------------------------------------------------------------

nlohmann::json WeaponSocketManager::DescribeSockets() const {
    nlohmann::json list = nlohmann::json::array();
    for (const WeaponSocket* socket : socketList) {
        // Empty entries are left out, so a place in this list can differ from the socket's own
        // "index".
        if (socket) list.push_back(socket->Describe());
    }
    return list;
}

nlohmann::json WeaponSocketManager::DescribeTotals() const {
    // Gives the plain totals beside the shown ones; a text display that is not set yields an empty
    // string.
    return {{"earningPerSec", earningPerSec},
            {"damagePerSec", damagePerSec},
            {"shownEarningPerSec", ShownEarningPerSec()},
            {"shownDamagePerSec", ShownDamagePerSec()},
            {"earningText", earningPerSecTxt ? earningPerSecTxt->GetText() : std::string()},
            {"damageText", damagePerSecTxt ? damagePerSecTxt->GetText() : std::string()},
            {"boost", hasSpeedX2}};
}
