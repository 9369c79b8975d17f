#include "board/Weapon.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "economy/CurrencyController.h"
#include "economy/RewardPopup.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "shell/Haptics.h"
#include "shell/HomeServices.h"
#include "shell/Sound.h"
#include "shell/Timer.h"
#include "shell/UiLook.h"
#include "store/Breach.h"
#include "store/Const.h"
#include "store/PlayerSettings.h"
#include "store/Utils.h"

using Dravik::Utils;
using platform::Vec3;

namespace {

constexpr float SPRITE_SIZE = 1.6f;  // local units; at scale 0.6 a weapon nearly fills its cell
constexpr float DRAG_LIFT = 1.12f;   // the picture grows a little while it is held
constexpr float SNAP_TIME = 0.12f;
constexpr float LEVEL_BADGE_SIZE = 0.5f;
constexpr float LEVEL_BADGE_AT = 0.56f;  // from the centre, towards the top left corner

int nextPieceId = 1;

}  // namespace

int Weapon::NextPieceId() {
    return nextPieceId++;
}

Weapon::Weapon(const WeaponTemplate& weaponTemplate)
    : Object("weapon", KIND),
      level(weaponTemplate.level),
      damage(weaponTemplate.damage * Breach::weaponBonus),
      speed(weaponTemplate.speed),
      maxDurability(weaponTemplate.maxDurability),
      earnings(weaponTemplate.earnings * Breach::weaponBonus),
      isBroken(weaponTemplate.isBroken),
      durability(weaponTemplate.maxDurability),
      art_(weaponTemplate.art),
      id_(NextPieceId()) {
    hitSize = {SPRITE_SIZE, SPRITE_SIZE};
    drawOrder = REST_DRAW_ORDER;
}

Weapon::~Weapon() = default;

void Weapon::OnCreated() {
    auto& scene = GetScene();
    spriteRenderer =
        scene.Create<platform::Sprite>(this, "look", art_, platform::Vec2{SPRITE_SIZE, SPRITE_SIZE});
    // On the picture, so it lifts, bounces and hides with it.
    UiLook::MakeLevelBadge(scene, spriteRenderer, level, LEVEL_BADGE_SIZE).badge->localPosition = {
        -LEVEL_BADGE_AT, LEVEL_BADGE_AT, 0};
    sparkleEffect = scene.Create<platform::Object>(this, "sparkle");
    SetDrawOrder(REST_DRAW_ORDER);
    // Every new piece lands on the board with a small bounce.
    spriteRenderer->localScale = {0.7f, 0.7f, 1};
    scene.GetTweens().Scale(*spriteRenderer, {1, 1, 1}, 0.22f).SetEase(platform::Ease::OutBack);
    ConnectShooting();
}

void Weapon::OnDestroyed() {
    DisconnectShooting();
}

void Weapon::SetDrawOrder(int order) {
    drawOrder = order;
    if (spriteRenderer) UiLook::SetLayerOrder(*spriteRenderer, order);
    if (sparkleEffect) {
        for (platform::Object* spark : sparkleEffect->Children()) spark->drawOrder = order + 1;
    }
}

// ---- Dragging ----------------------------------------------------------------

bool Weapon::CanBeDragged() const {
    const HomeServices* home = HomeServices::instance;
    return !(home && home->IsDialogShowed()) && !isMerging && !shooting;
}

bool Weapon::OnPress(const platform::PointerEvent&) {
    if (!CanBeDragged()) return false;
    dragged_ = false;
    // A weapon still sliding from a swap is caught where it is.
    GetScene().GetTweens().Kill(*this);
    return true;
}

void Weapon::OnDrag(const platform::PointerEvent& event) {
    if (!CanBeDragged()) return;
    dragged_ = true;
    if (picked.Get() == this) picked.Reset();  // carried now, not waiting
    SetWorldPosition({event.world.x, event.world.y, 0});
    Lift();
}

void Weapon::Lift() {
    SetDrawOrder(DRAG_DRAW_ORDER);
    // Over the trash bar that slides up under it: the player sees what is sold.
    drawOverUi = true;
    if (spriteRenderer) {
        GetScene().GetTweens().Kill(*spriteRenderer);
        spriteRenderer->localPosition = {};
        spriteRenderer->localScale = {DRAG_LIFT, DRAG_LIFT, 1};
    }
    HomeServices* home = HomeServices::instance;
    if (home && home->mergingManager) home->mergingManager->CheckAvailableMatches(level, isBroken, this);
    if (!showTrashBin) {
        showTrashBin = true;
        if (home) home->ShowTrashBin();
    }
}

void Weapon::OnRelease(const platform::PointerEvent&) {
    HomeServices* home = HomeServices::instance;
    if (home && home->IsDialogShowed()) {
        // A panel came up under the drag: the piece goes back to its cell
        // rather than stay where the finger left it.
        if (!shooting && mergingPlace) SnapInto(*mergingPlace);
        return;
    }
    if (!dragged_ && Dravik::PlayerSettings::IsTapToPlace()) {
        OnTap();
        return;
    }
    if (!shooting) ReleaseOnBoard();
    FinishRelease();
}

// ---- Tap to pick, tap to place -------------------------------------------------

void Weapon::OnTap() {
    Weapon* held = picked.Get();
    if (held == this) {
        DropPicked();
    } else if (held) {
        PlacePickedAt(*this);
    } else {
        // Held up where it is, as at the start of a drag.
        picked = this;
        Lift();
    }
}

void Weapon::DropPicked() {
    Weapon* held = picked.Get();
    picked.Reset();
    if (held) held->FinishRelease();
}

bool Weapon::PlacePickedAt(const platform::Object& target) {
    Weapon* held = picked.Get();
    if (!held) return false;
    picked.Reset();
    HomeServices* home = HomeServices::instance;
    if (held->isMerging || held->shooting || (home && home->IsDialogShowed())) {
        held->FinishRelease();
        return true;
    }
    held->SetWorldPosition(BinWorldPosition(target));
    held->ReleaseOnBoard();
    held->FinishRelease();
    return true;
}

void Weapon::ReleaseOnBoard() {
    HomeServices* home = HomeServices::instance;
    MergingManager* grid = home ? home->mergingManager : nullptr;
    MergingPlace* cell = grid ? grid->GetNearestPlace(WorldPosition().XY()) : nullptr;

    if (cell && cell != mergingPlace) {
        if (cell->IsEmpty()) {
            SnapInto(*cell);
            Haptics::Selection();
            return;
        }
        Weapon* other = cell->GetWeapon();
        // A weapon firing from the bonus socket stays on its cell, and a pair
        // being merged is about to become one new weapon: neither can take a
        // partner or be pushed aside.
        if (!other || other->shooting || other->isMerging) {
            SnapInto(*mergingPlace);
            if (Sound::instance) Sound::instance->Play(Sound::Others::Unswap, 1);
            Haptics::Selection();
            return;
        }
        SetWorldPosition(cell->WorldPosition());
        const int topLevel = static_cast<int>(home->weaponTemplates.size());
        if (other->level == level && level < topLevel) {
            Merge(*other, *cell);
            return;
        }
        MergingPlace* former = mergingPlace;
        SnapInto(*cell);
        other->MoveToPlace(former);
        Haptics::Selection();
        return;
    }

    if (DropOnSocket()) return;

    if (home && home->deleteBin &&
        platform::Distance2D(BinWorldPosition(*home->deleteBin), WorldPosition()) < DROP_REACH) {
        const float before = CurrencyController::GetBalance(CurrencyController::COIN);
        DismantleWeapon(true);
        RewardPopup::ShowAmount(CurrencyController::COIN,
                                CurrencyController::GetBalance(CurrencyController::COIN) - before);
        return;
    }

    if (mergingPlace) SnapInto(*mergingPlace);
}

Vec3 Weapon::BinWorldPosition(const platform::Object& bin) {
    // The bin sits in the bottom bar, on the UI layer; measure in world units
    // (this serves any target of a tap-to-place too).
    const Vec3 p = bin.WorldPosition();
    if (bin.GetLayer() == platform::Layer::World) return p;
    return platform::Camera::FromCanvas(platform::Layer::World,
                                        platform::Camera::ToCanvas(bin.GetLayer(), p));
}

void Weapon::FinishRelease() {
    SetDrawOrder(REST_DRAW_ORDER);
    drawOverUi = false;
    if (spriteRenderer && !isMerging) spriteRenderer->localScale = {1, 1, 1};
    showTrashBin = false;
    if (HomeServices* home = HomeServices::instance) {
        home->ShowBottomUI();
        if (home->mergingManager) home->mergingManager->DisablePlaceHighlights();
    }
}

void Weapon::SnapInto(MergingPlace& cell) {
    // The piece is in the cell at once; only its picture glides the last bit.
    const Vec3 from = WorldPosition();
    mergingPlace = &cell;
    if (Parent() != &cell) SetParent(&cell);
    localPosition = {};
    if (!spriteRenderer) return;
    auto& tweens = GetScene().GetTweens();
    tweens.Kill(*spriteRenderer);
    spriteRenderer->SetWorldPosition(from);
    tweens.MoveLocal(*spriteRenderer, {}, SNAP_TIME).SetEase(platform::Ease::OutQuad);
}

// ---- Merging -----------------------------------------------------------------

void Weapon::Merge(Weapon& other, MergingPlace& cell) {
    HomeServices* home = HomeServices::instance;
    if (!Utils::IsGuideDone() && !Utils::GetMergedWeapon()) {
        Utils::SetMergedWeapon();
        onFirstMerge.Raise();
    }
    PlayAnimation("Merge");
    Haptics::Light();
    onMerged.Raise(level);

    isMerging = true;
    mergeInto = &cell;
    // The partner cannot be picked up either while the pair is being merged:
    // it is about to be destroyed, and carried elsewhere it would vanish from
    // under the player (or from a socket) half a second later.
    other.isMerging = true;
    if (spriteRenderer) spriteRenderer->SetActive(false);
    if (other.spriteRenderer) other.spriteRenderer->SetActive(false);

    const int nextIndex = level;  // the next level's template
    Timer::Schedule(*this, MERGE_DELAY,
                    [this, partner = platform::Handle<Weapon>(&other), place = &cell, nextIndex] {
                        if (HomeServices* h = HomeServices::instance)
                            h->SpawnAWeapon(nextIndex, place, true, -1, nullptr);
                        Haptics::Medium();
                        if (partner) GetScene().Destroy(partner.Get());
                        GetScene().Destroy(this);
                    });
    (void)home;
    UnlockNewWeapon();
}

void Weapon::MergeWith(Weapon& other) {
    if (!other.mergingPlace) return;
    SetWorldPosition(other.mergingPlace->WorldPosition());
    Merge(other, *other.mergingPlace);
}

void Weapon::UnlockNewWeapon() {
    const int mergedLevel = level;
    if (Utils::GetUnlockedWeaponLevel() >= mergedLevel + 1) {
        if (Sound::instance) Sound::instance->Play(Sound::Others::Merge, 1);
        return;
    }
    Utils::SetUnlockedWeaponLevel(mergedLevel + 1);
    // The buy button follows the best weapon, a few levels behind it.
    const int lag = mergedLevel <= 5 ? 2 : (mergedLevel <= 12 ? 3 : 4);
    Utils::SetCurrentWeaponIndex(std::max(0, mergedLevel - lag));
    HomeServices* home = HomeServices::instance;
    if (home) home->ShowMergeNewWeapon(mergedLevel - 1);
    if (home) home->UpdateBuyButtonWeapon();
    Const::RUBY_WEAPON_INDEX = mergedLevel - 2;
}

void Weapon::MoveToPlace(MergingPlace* newPlace) {
    if (!newPlace) return;
    mergingPlace = newPlace;
    SetParent(newPlace, true);
    auto& tweens = GetScene().GetTweens();
    tweens.Kill(*this);
    tweens.MoveAtSpeed(*this, newPlace->WorldPosition(), speed * 3.f)
        .SetEase(platform::Ease::Linear)
        .OnComplete([this, newPlace] {
            if (Parent() == newPlace) localPosition = {};
        });
}

// ---- Looks -------------------------------------------------------------------

void Weapon::PlayAnimation(const std::string& state) {
    auto& scene = GetScene();
    auto& tweens = scene.GetTweens();
    if (state == "Merge") {
        // Two ghosts of the pair rush together and burst in a flash.
        for (float side : {-1.f, 1.f}) {
            auto* ghost =
                scene.Create<platform::Sprite>(this, "ghost", art_, platform::Vec2{SPRITE_SIZE, SPRITE_SIZE});
            ghost->drawOrder = DRAG_DRAW_ORDER;
            ghost->localPosition = {side * 0.9f, 0, 0};
            tweens.MoveLocal(*ghost, {}, 0.22f).SetEase(platform::Ease::InQuad);
            tweens.Scale(*ghost, {0.5f, 0.5f, 1}, 0.22f).OnComplete([ghost] { ghost->SetActive(false); });
        }
        auto* flash = scene.Create<platform::Sprite>(this, "flash", "spark", platform::Vec2{1.2f, 1.2f});
        flash->drawOrder = DRAG_DRAW_ORDER + 1;
        flash->localScale = {0.1f, 0.1f, 1};
        flash->color = platform::Color{1, 1, 1, 0};
        scene.Tasks().Schedule(*flash, 0.2, [flash, &tweens] {
            flash->color.a = 1;
            tweens.Scale(*flash, {2.4f, 2.4f, 1}, 0.28f).SetEase(platform::Ease::OutQuad);
            tweens.Fade(*flash, 0.f, 0.28f);
        });
    } else if (state == "MergeDone") {
        // The new weapon pops out of the flash.
        if (!spriteRenderer) return;
        tweens.Kill(*spriteRenderer);
        spriteRenderer->localScale = {0.3f, 0.3f, 1};
        tweens.Scale(*spriteRenderer, {1, 1, 1}, 0.25f).SetEase(platform::Ease::OutBack);
    }
}

void Weapon::PlaySparkle() {
    if (!sparkleEffect) return;
    auto& scene = GetScene();
    auto& tweens = scene.GetTweens();
    constexpr int SPARKS = 10;
    for (int i = 0; i < SPARKS; ++i) {
        const float angle = static_cast<float>(i) * 6.2831853f / SPARKS;
        const float reach = 1.1f + 0.25f * static_cast<float>(i % 3);
        auto* spark =
            scene.Create<platform::Sprite>(sparkleEffect, "spark", "spark", platform::Vec2{0.35f, 0.35f});
        spark->drawOrder = drawOrder + 1;
        spark->localRotation = angle * 57.29578f;
        tweens.MoveLocal(*spark, {std::cos(angle) * reach, std::sin(angle) * reach, 0}, 0.45f)
            .SetEase(platform::Ease::OutCubic);
        tweens.Fade(*spark, 0.f, 0.45f).OnComplete([spark] { spark->GetScene().Destroy(spark); });
    }
}

nlohmann::json Weapon::Describe() const {
    return {{"id", id_},
            {"kind", "weapon"},
            {"level", level},
            {"durability", durability},
            {"maxDurability", maxDurability},
            {"speed", speed},
            {"damage", damage},
            {"earnings", earnings},
            {"shooting", shooting},
            {"merging", isMerging},
            {"cell", mergingPlace ? mergingPlace->GetPlaceIndex() : -1}};
}
