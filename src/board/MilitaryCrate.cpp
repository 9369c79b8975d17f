/*
 * Waits in a cell for a tap or a timer, then trades itself for a weapon. Both routes meet in
 * TryOpen, where the opened flag lets one attempt through and turns later ones away, so
 * overlapping timers are harmless. The effects play at once, and the swap follows after
 * OPEN_DELAY. SetUpCrate changes the picture that OnCreated makes, so it has to come after
 * creation.
 */
#include "board/MilitaryCrate.h"

#include <nlohmann/json.hpp>

#include "board/MergingPlace.h"
#include "board/Weapon.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "shell/Haptics.h"
#include "shell/HomeServices.h"
#include "shell/Sound.h"
#include "shell/Timer.h"

// Ids come from the counter weapons use, so a crate and a weapon never share one.
MilitaryCrate::MilitaryCrate() : Object("crate", KIND), id_(Weapon::NextPieceId()) {
    hitSize = {SIZE, SIZE};
    drawOrder = Weapon::REST_DRAW_ORDER;
}

void MilitaryCrate::OnCreated() {
    spriteRenderer =
        GetScene().Create<platform::Sprite>(this, "look", crateSprites.front(), platform::Vec2{SIZE, SIZE});
    spriteRenderer->drawOrder = Weapon::REST_DRAW_ORDER;
    // A new crate drops onto its cell with a little bounce.
    spriteRenderer->localScale = {0.4f, 0.4f, 1};
    GetScene().GetTweens().Scale(*spriteRenderer, {1, 1, 1}, 0.3f).SetEase(platform::Ease::OutBack);
}

int MilitaryCrate::LookFor(int weaponIndex, int looks, int levels) {
    if (looks <= 0 || levels <= 0) return 0;
    // With 4 looks and 20 levels, index 7 gives 28 / 20 = 1, the second look. The clamp below
    // covers an index outside the levels.
    const int look = looks * weaponIndex / levels;
    return look < 0 ? 0 : (look >= looks ? looks - 1 : look);
}

void MilitaryCrate::SetUpCrate(int index, MergingPlace* place) {
    weaponIndex = index;
    mergePlace = place;
    const int levels =
        HomeServices::instance ? static_cast<int>(HomeServices::instance->weaponTemplates.size()) : 0;
    const int look = LookFor(index, static_cast<int>(crateSprites.size()), levels);
    if (spriteRenderer && !crateSprites.empty())
        spriteRenderer->art = crateSprites[static_cast<size_t>(look)];
}

bool MilitaryCrate::OnPress(const platform::PointerEvent&) {
    return true;
}

void MilitaryCrate::OnClick(const platform::PointerEvent&) {
    TryOpen();
}

void MilitaryCrate::StartAutoOpen() {
    Timer::Schedule(*this, AUTO_OPEN_DELAY, [this] { TryOpen(); });
}

void MilitaryCrate::TryOpen() {
    HomeServices* home = HomeServices::instance;
    // An attempt made under a dialog is dropped, not postponed: the crate stays shut until the
    // next tap or StartAutoOpen.
    if (opened || (home && home->IsDialogShowed())) return;
    OpenCrate();
    Timer::Schedule(*this, OPEN_DELAY, [this] {
        if (HomeServices* h = HomeServices::instance; h && mergePlace) {
            h->SpawnAWeapon(weaponIndex, mergePlace, false, -1, nullptr);
        }
        // Destroyed after the spawn, so the cell does not read as empty in between; from here
        // FirstPiece skips the crate.
        GetScene().Destroy(this);
    });
}

void MilitaryCrate::OpenCrate() {
    opened = true;
    PlayOpen();
    if (HomeServices* home = HomeServices::instance) {
        home->ShowFireworkEffect(mergePlace ? mergePlace->WorldPosition() : WorldPosition());
    }
    Haptics::Medium();
}

void MilitaryCrate::PlayOpen() {
    auto& tweens = GetScene().GetTweens();
    if (!spriteRenderer) return;
    // Stops the landing bounce, which would otherwise fight the shrink over the same scale.
    tweens.Kill(*spriteRenderer);
    // The crate bursts: a quick swell and twist, then it shrinks away as the
    // weapon inside takes its place.
    tweens.PunchScale(*this, {0.35f, 0.35f, 0}, 0.3f, 8, 1);
    // Twist and shrink take 0.15 + 0.2 = 0.35 seconds, so they finish inside OPEN_DELAY, before
    // the crate is destroyed.
    tweens.Rotate(*spriteRenderer, 12.f, 0.15f).OnComplete([this] {
        auto& t = GetScene().GetTweens();
        t.Rotate(*spriteRenderer, -8.f, 0.15f);
        t.Scale(*spriteRenderer, {0.2f, 0.2f, 1}, 0.2f).SetEase(platform::Ease::InQuad);
        t.Fade(*spriteRenderer, 0.f, 0.2f);
    });
}

nlohmann::json MilitaryCrate::Describe() const {
    return {{"id", id_},
            {"kind", "crate"},
            {"level", weaponIndex + 1},
            {"opened", opened},
            {"cell", mergePlace ? mergePlace->GetPlaceIndex() : -1}};
}
