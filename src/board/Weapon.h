#pragma once
// A weapon piece: the thing the whole game turns on. It sits in a merge cell
// (as the cell's child), is dragged by the player, merges with a twin into the
// next level, goes into a socket of the firing line to shoot at the wall, or is
// thrown into the trash bin for a refund.
//
// The board side (creation, dragging, the release rules, merging, the level
// bookkeeping) lives in Weapon.cpp; the shooting side (firing, wear, the
// per-second figures, reload and dismantling) lives in firing/WeaponShooting.cpp.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/Handle.h"
#include "platform/Multicast.h"
#include "platform/Object.h"
#include "store/WeaponTemplate.h"

namespace platform {
class Sprite;
}  // namespace platform
class MergingPlace;
class ShootWeapon;
class WeaponSocket;

class Weapon : public platform::Object {
  public:
    static constexpr const char* KIND = "Weapon";
    // Pieces on the board are drawn at this local scale inside their cell.
    static constexpr float BOARD_SCALE = 0.6f;
    static constexpr int DRAG_DRAW_ORDER = 10;
    static constexpr int REST_DRAW_ORDER = 2;
    // How close a dropped weapon must come to a socket or the trash bin.
    static constexpr float DROP_REACH = 1.0f;
    static constexpr const char* WORN_SOCKET_MESSAGE = "Tap the socket to reload its weapon first!";
    static constexpr float MERGE_DELAY = 0.5f;

    // Tap to pick, tap to place: the weapon picked up, waiting for its place.
    static inline platform::Handle<Weapon> picked;
    // Puts the picked weapon down where `target` stands, by the rules of a
    // drop there (merge, swap, socket, bin); false when none is picked.
    static bool PlacePickedAt(const platform::Object& target);
    static void DropPicked();

    // Argument: the level of the pair merged.
    static inline Multicast<int> onMerged;
    // Argument: the level of the weapon sold in the trash bin.
    static inline Multicast<int> onSold;
    // Steps of the new-player guide a weapon takes, each the first time.
    static inline Multicast<> onFirstMerge;
    static inline Multicast<> onFirstShot;
    static inline Multicast<> onFirstReturn;
    // A weapon wore out while the guide waits for its first reload.
    static inline Multicast<> onWornOutInGuide;

    // Makes the piece from its level's template.
    explicit Weapon(const WeaponTemplate& weaponTemplate);
    ~Weapon() override;

    // --- The record -------------------------------------------------------
    int level = 1;
    float damage = 1;
    float speed = 1;  // seconds between shots; also sets how fast a swapped weapon slides
    int maxDurability = 1;
    float earnings = 1;
    bool isBroken = false;
    // Makes this weapon's shooter copy; empty means the standard copy for the
    // weapon's look.
    std::function<ShootWeapon*(Weapon& weapon)> shootWeaponTemplate;
    platform::Handle<ShootWeapon> shootWeapon;
    bool shooting = false;
    bool canShoot = true;
    int durability = 1;
    MergingPlace* mergingPlace = nullptr;  // cells live as long as the scene
    platform::Handle<WeaponSocket> weaponSocket;
    platform::Sprite* spriteRenderer = nullptr;
    platform::Object* sparkleEffect = nullptr;
    bool showTrashBin = false;
    bool isMerging = false;
    // Set on the dropped one of a merging pair: the cell where the next
    // level appears. Until it does, the saved board holds that weapon
    // instead of the pair, so the merge reaches the disk as one change.
    MergingPlace* mergeInto = nullptr;

    // A stable number for this piece, the same wherever it is seen (its cell,
    // its socket) in the state dump.
    int Id() const { return id_; }
    // Weapons and crates share one numbering.
    static int NextPieceId();
    // The piece as the state dump shows it.
    nlohmann::json Describe() const;
    // The weapon's picture name (weapon_NN).
    const std::string& Art() const { return art_; }

    // --- Board side (Weapon.cpp) ------------------------------------------
    void OnCreated() override;
    void OnDestroyed() override;
    bool OnPress(const platform::PointerEvent& event) override;
    void OnDrag(const platform::PointerEvent& event) override;
    void OnRelease(const platform::PointerEvent& event) override;

    // Merges this weapon into its twin's cell, as a drop on the twin does.
    void MergeWith(Weapon& other);
    void UnlockNewWeapon();
    void MoveToPlace(MergingPlace* newPlace);
    // The piece's animation states: "Merge" (merged away) and "MergeDone"
    // (made by a merge).
    void PlayAnimation(const std::string& state);
    void PlaySparkle();

    // --- Shooting side (firing/WeaponShooting.cpp) ------------------------
    void StartShoot();
    void StartShootInSecond(float time);
    void ShootWall();
    float GetEarningPerSecond() const;
    float GetDamagePerSecond() const;
    void MaxOutDurability();
    void OnEnableShooting(bool isTrue);
    ShootWeapon* SpawnAShootWeapon();
    void OnCompleteReturn();
    void ReloadWeapon();
    void DismantleWeapon(bool isRefund);
    // Called from creation and destruction: listen to, and stop listening to,
    // the wall's shooting switch.
    void ConnectShooting();
    void DisconnectShooting();
    // Dropped near a socket of the firing line: starts firing from it, or goes
    // back for a socket whose weapon is worn out. False when no socket is near.
    bool DropOnSocket();

    // Members the shooting side needs go here.

  private:
    bool CanBeDragged() const;
    void OnTap();
    void Lift();
    void SetDrawOrder(int order);
    void ReleaseOnBoard();
    void FinishRelease();
    void SnapInto(MergingPlace& cell);
    void Merge(Weapon& other, MergingPlace& cell);
    static platform::Vec3 BinWorldPosition(const platform::Object& bin);

    std::string art_;
    int id_;
    bool dragged_ = false;  // since the last press
};
