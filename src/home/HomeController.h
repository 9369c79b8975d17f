#pragma once
// The controller of the home scene, where the whole game is played. It runs
// the start-up order, the free crates, pause, resume and quit, pays for time
// away and decides which panel may be open when (HomeControllerPanels.cpp).
// The board record is kept by SavedBoard, new pieces are made by the board's
// Spawner. The app and the tests reach it through HomeController::instance;
// the features through HomeServices, the part of it they may ask for.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Spawner.h"
#include "home/BaseController.h"
#include "home/SavedBoard.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Multicast.h"
#include "platform/Scheduler.h"
#include "shell/HomeServices.h"
#include "shell/SceneSingleton.h"
#include "store/ClockGuard.h"
#include "store/SaveObject.h"
#include "store/WeaponTemplate.h"

namespace platform {
class Label;
class Sprite;
}  // namespace platform
class MergingManager;
class MergingPlace;
class WeaponSocketManager;
class WeaponSocket;
class Weapon;
class MilitaryCrate;
class CareerDialog;
class ShopDialog;
class RubyShop;
class OfflineEarning;
class SpeedX2Dialog;
class MergeWeapon;
class LevelUpBonus;
class GuideManager;
class ReloadPanel;
class WheelOfFortune;
class Helicopter;
class HelicopterPanel;
class UnlockSocketPanel;
class TrimNumberText;
class ButtonVibrationToggle;
class BreachPanel;

class HomeController : public BaseController, public HomeServices {
  public:
    static constexpr const char* SCENE_NAME = "Home";
    HomeController();

    static inline SceneInstance<HomeController> instance;
    // Argument: the weapon index just bought (buy button, shop).
    static inline Multicast<int> onWeaponBought;

    // Set up by the scene builder.
    std::function<platform::Object*(platform::Vec3 position)> coinEffectTemplate;
    std::function<platform::Object*(platform::Vec3 position)> fireworkEffectTemplate;
    CareerDialog* career = nullptr;
    ShopDialog* shop = nullptr;
    BreachPanel* breachPanel = nullptr;
    platform::Object* breachButton = nullptr;  // shown once the last wall has fallen
    RubyShop* rubyShop = nullptr;
    OfflineEarning* offEarning = nullptr;
    GuideManager* guideManager = nullptr;
    MergeWeapon* mergeWeapon = nullptr;
    LevelUpBonus* levelBonus = nullptr;
    UnlockSocketPanel* unlockSocketPanel = nullptr;
    platform::Sprite* buyButtonImage = nullptr;
    TrimNumberText* buyButtonPrice = nullptr;
    platform::Object* bottomUIPanel = nullptr;
    platform::Object* trahsBinPanel = nullptr;
    ButtonVibrationToggle* vibrationToggle = nullptr;

    int offlineTresholdTime = 60;
    int offlineRate = 100;
    float trashBinAnimTime = 0.5f;
    int freeCrateTime = 15;
    bool freeCrateSpawned = false;

    // Every home-screen panel, for IsDialogShowed(); the scene builder adds them.
    void RegisterPanel(platform::Object* panel) { panels_.push_back(panel); }

    // Start-up, free crates, pause and quit.
    void OnCreated() override;
    void Start() override;
    void OnDestroyed() override;
    void InitGame();
    void StartFreeCrateSpawns() override;
    void SpawnFreeCrate();
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    // Watches the device clock (ClockGuard) every frame, and asks whether to
    // quit when the back key finds nothing else open.
    void Update(float dt) override;

    // The saved board.
    void SaveGame();
    void LoadGame();

    // Time away.
    void CheckAndShowOfflineEarning();

    // Panels and effects.
    bool IsDialogShowed() const override;
    // A panel, a dialog of the shell or a video is open.
    bool SomethingOpen() const;
    // The back key went down this frame on the bare home screen: nothing open.
    bool BackKeyForHome() const;
    void ShowTrashBin() override;
    void ShowBottomUI() override;
    platform::Object* ShowCoinEffect(platform::Vec3 position) override;
    void ShowFireworkEffect(platform::Vec3 position) override;
    void ShowMergeNewWeapon(int fromIndex) override;
    void CloseMergeWeapon() override;
    void ShowLevelBonus(int newLevel) override;
    // The firing line's panels.
    void ShowReloadPanel(Weapon* weapon) override;
    void HideReloadPanel() override;
    void ShowUnlockSocketPanel() override;
    void CloseUnlockSocketPanel() override;
    // The home buttons' panels.
    void ShowCareerDialog();
    void ShowShopDialog();
    void ShowSpeedX2Dialog() override;
    void ShowWheelOfFortunePanel();
    void ShowHelicopterPanel() override;
    void ShowRubyShop();
    void CloseCareer() override;
    void CloseShop() override;
    void CloseSpeedUp() override;
    void CloseWheelOfFortune() override;
    void CloseHelicopterPanel() override;
    void CloseRubyShop();
    void CloseBonus() override;
    void CloseOffEarning();
    void DoubleOfflineEarning() override;
    float EarningPerSec() override;
    // The breach: offered once the last wall has fallen.
    bool IsBreachOpen() const;
    void UpdateBreachButton();
    void ShowBreachPanel();
    void CloseBreachPanel();
    // Ends the run: the board stops writing, the new run's keys reach the
    // disk in one write, and the scene is built anew from them.
    void StartBreach();

    // Buying and spawning.
    void OnBuyClick();
    void CheckAndSpawnNewWeapon(int index, bool hasBox) override;
    Weapon* SpawnAWeapon(int weaponIndex, MergingPlace* mergePlace, bool scaleUp, int durability,
                         WeaponSocket* socket) override;
    MilitaryCrate* SpawnACrate(int weaponIndex, MergingPlace* mergePlace);
    void SpawnBonusCrate(int index) override;
    void UpdateBuyButtonWeapon() override;
    void UpdatePrice();

    // The keys of the saved board and of the last good one before it.
    static constexpr const char* BOARD_KEY = SaveObject::KEY;
    static constexpr const char* BOARD_BACKUP_KEY = SaveObject::BACKUP_KEY;
    static constexpr double LEVEL_BONUS_POLL = 0.5;
    // The board and the firing line as the saved record describes them.
    SaveObject CurrentBoard() const;

  private:
    // The level-bonus wait.
    void TryShowLevelBonus();
    // A step of the guide done here: its hint goes, and when asked the guide
    // looks again that many seconds later.
    void GuideStepDone(float lookAgainAfter = -1);
    void StartLevelBonusWait();
    std::unique_ptr<platform::Sequence> levelBonusWait_;

    void AddDump();
    // The bonus socket keeps its weapon on the board.
    static bool IsBonusSocket(const WeaponSocket* socket);
    std::vector<platform::Object*> panels_;
    std::unique_ptr<platform::Sequence> freeCrates_;
    ClockGuard clockGuard_;
    SavedBoard savedBoard_{*this};
    Spawner spawner_{*this, *this};
};
