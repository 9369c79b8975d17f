#pragma once
// The wall: the one target of the firing line. It has a level and a health;
// every paying shot and the damage done while the game was closed take health
// off it. Its display shows the health left as a bar and a number, the share
// already destroyed as a percentage, and cracks that grow with the damage.
// When its health runs out it falls, the next and stronger wall slides in and
// the level-up bonus is offered; while that happens the weapons hold their
// fire (the shooting switch).
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "firing/Wall.h"
#include "platform/Math.h"
#include "platform/Multicast.h"
#include "shell/SceneSingleton.h"

namespace platform {
class Label;
class Sprite;
}  // namespace platform
class TrimNumberText;

class WallManager : public SceneSingleton<WallManager> {
  public:
    static constexpr const char* HIT_TAG = "WallHit";
    static constexpr float FALL_TIME = 0.6f;
    static constexpr float SLIDE_IN_TIME = 0.5f;

    // The shooting switch: false while a broken wall falls and the next one
    // slides in. Every weapon listens from its creation to its destruction.
    static inline Multicast<bool> onEnableShooting;
    // A wall broken (also the last one of the table, which comes back each time).
    static inline Multicast<> onWallBroken;

    WallManager();

    // Set up by the scene builder.
    std::vector<Wall> walls;  // index = wall level
    int currentLevel = 0;
    float currentHealth = 0;
    platform::Object* animator =
        nullptr;  // what the "fall" and "slideIn" clips move: the picture and its cracks
    platform::Sprite* spriteRenderer = nullptr;
    platform::Sprite* holesRenderer = nullptr;
    platform::Object* healthSlider = nullptr;  // its horizontal scale is the bar's value, 0 to 1
    TrimNumberText* healthText = nullptr;
    platform::Label* damageText = nullptr;
    platform::Label* levelText = nullptr;
    platform::Vec3 punchValue{0.05f, 0.05f, 0};
    float punchDuration = 0.25f;

    void HitWall(float damage);
    void OnWallEntered();
    void OnWallDestroyed();

    void BuildWall();
    void DestroyWall();
    void LevelUp();
    void SetHealthBar(float pct);
    void SetWallHoles(float pct);
    // Plays the clip "fall" or "slideIn"; each ends in its end operation.
    void PlayAnimation(const std::string& clip);

    // Full health of the wall on screen.
    float FullHealth() const;
    // Whether the weapons may pay right now (the switch as last raised).
    bool IsShootingEnabled() const { return shootingEnabled_; }
    bool IsFalling() const { return falling_; }
    // The crack picture shown, 0 for none.
    int CrackStage() const { return crackStage_; }

    void OnCreated() override;
    void Start() override;

  private:
    const Wall& Record(int level) const;
    std::vector<std::string> WallPictures() const;
    std::vector<std::string> CrackPictures() const;
    void RaiseShooting(bool enabled);
    nlohmann::json Describe() const;

    bool shootingEnabled_ = true;
    bool falling_ = false;
    int crackStage_ = 0;
    std::string animation_;  // the clip playing, empty when none
};
