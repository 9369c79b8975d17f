#pragma once
// What the features of the home scene ask of the home screen: whether a panel
// is open, the effects and panels it owns, spawning a piece, and the other
// features' components it was given by the scene builder. The home controller
// implements it; the features know it by this name only, so none of them
// depends on the home screen that is built on top of them.
#include <vector>

#include "platform/Math.h"
#include "shell/SceneSingleton.h"
#include "store/WeaponTemplate.h"

namespace platform {
class Object;
}  // namespace platform
class Helicopter;
class HelicopterPanel;
class MergingManager;
class MergingPlace;
class ReloadPanel;
class SpeedX2Dialog;
class Weapon;
class WeaponSocket;
class WeaponSocketManager;
class WheelOfFortune;

class HomeServices {
  public:
    // The home controller of the running scene, while it lives.
    static inline SceneInstance<HomeServices> instance;

    // Set up by the scene builder.
    std::vector<WeaponTemplate> weaponTemplates;
    MergingManager* mergingManager = nullptr;
    WeaponSocketManager* socketManager = nullptr;
    SpeedX2Dialog* speedX2Dialog = nullptr;
    ReloadPanel* reloadPanel = nullptr;
    WheelOfFortune* wheelOfFortune = nullptr;
    Helicopter* helicopter = nullptr;
    HelicopterPanel* helicopterPanel = nullptr;
    platform::Object* deleteBin = nullptr;
    platform::Object* emptyParent = nullptr;
    platform::Object* coinRain = nullptr;
    int speedX2Duration = 120;
    int bonusSocketDuration = 120;
    int helicopterCrateLevel = 2;

    // A home panel is open: the board and the sockets ignore the player.
    virtual bool IsDialogShowed() const = 0;

    virtual void ShowTrashBin() = 0;
    virtual void ShowBottomUI() = 0;
    virtual platform::Object* ShowCoinEffect(platform::Vec3 position) = 0;
    virtual void ShowFireworkEffect(platform::Vec3 position) = 0;
    virtual void ShowMergeNewWeapon(int fromIndex) = 0;
    virtual void CloseMergeWeapon() = 0;
    virtual void ShowLevelBonus(int newLevel) = 0;
    virtual void CloseBonus() = 0;
    // A rewarded video doubled the earnings of time away on offer.
    virtual void DoubleOfflineEarning() = 0;

    virtual void ShowReloadPanel(Weapon* weapon) = 0;
    virtual void HideReloadPanel() = 0;
    virtual void ShowUnlockSocketPanel() = 0;
    virtual void CloseUnlockSocketPanel() = 0;

    virtual void ShowSpeedX2Dialog() = 0;
    virtual void ShowHelicopterPanel() = 0;
    virtual void CloseCareer() = 0;
    virtual void CloseShop() = 0;
    virtual void CloseSpeedUp() = 0;
    virtual void CloseWheelOfFortune() = 0;
    virtual void CloseHelicopterPanel() = 0;

    virtual void StartFreeCrateSpawns() = 0;
    virtual void CheckAndSpawnNewWeapon(int index, bool hasBox) = 0;
    virtual Weapon* SpawnAWeapon(int weaponIndex, MergingPlace* mergePlace, bool scaleUp, int durability,
                                 WeaponSocket* socket) = 0;
    virtual void SpawnBonusCrate(int index) = 0;
    virtual void UpdateBuyButtonWeapon() = 0;

    // What the sockets earn a second, before the boost and the socket level.
    virtual float EarningPerSec() = 0;

  protected:
    HomeServices() = default;
    ~HomeServices() = default;
};
