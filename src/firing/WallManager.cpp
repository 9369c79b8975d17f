#include "firing/WallManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <random>

#include "economy/TrimNumberText.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "shell/HomeServices.h"
#include "shell/SpriteManager.h"
#include "shell/Timer.h"
#include "store/CPrefStore.h"
#include "store/Utils.h"

using Dravik::Utils;

namespace {

// How far above its place a new wall starts its slide, and how far a broken
// one drops and tilts as it goes.
constexpr float SLIDE_HEIGHT = 2.4f;
constexpr float FALL_DROP = 1.1f;
constexpr float FALL_TILT = -9.f;
constexpr float FALL_SHRINK = 0.12f;

// The art set has ten walls and three crack stages; without a sprite
// catalogue in the scene these are the pictures used.
constexpr int WALL_ART_COUNT = 10;
constexpr int CRACK_ART_COUNT = 3;

std::mt19937& Random() {
    return platform::Random::Engine();
}

}  // namespace

WallManager::WallManager() : SceneSingleton("wall") {}

void WallManager::OnCreated() {
    GetScene().Dump().Add(*this, "wall", [this] { return Describe(); });
}

// ---- Start -------------------------------------------------------------------

void WallManager::Start() {
    if (walls.empty()) {
        platform::Log::Warn("the wall has no levels; it stays empty");
        return;
    }
    currentLevel = std::max(0, Utils::GetWallLevel());
    const float full = FullHealth();
    float left = Utils::GetWallHealth();
    // What was stored for another table of walls (a longer one, or a
    // damaged value) is read as a whole wall rather than a wall stronger than
    // its own full health.
    if (!(left > 0) || left > full) left = full;
    currentHealth = left;

    const std::vector<std::string> pictures = WallPictures();
    for (size_t i = 0; i < walls.size(); ++i) {
        walls[i].image = pictures.empty() ? std::string() : pictures[std::min(i, pictures.size() - 1)];
    }
    BuildWall();
    // Brings back the damage done in the last run; a whole wall takes a hit
    // of nothing, which still punches.
    HitWall(full - left);
}

// ---- Records and pictures --------------------------------------------------------

const Wall& WallManager::Record(int level) const {
    // Past the last record the last wall is built again.
    const int last = static_cast<int>(walls.size()) - 1;
    return walls[static_cast<size_t>(std::clamp(level, 0, last))];
}

float WallManager::FullHealth() const {
    return walls.empty() ? 0.f : Record(currentLevel).health;
}

std::vector<std::string> WallManager::WallPictures() const {
    if (SpriteManager* sprites = SpriteManager::Instance(); sprites && !sprites->wallSprites.empty()) {
        return sprites->wallSprites;
    }
    std::vector<std::string> names;
    for (int i = 1; i <= WALL_ART_COUNT; ++i) names.push_back(fmt::format("wall_{:02}", i));
    return names;
}

std::vector<std::string> WallManager::CrackPictures() const {
    if (SpriteManager* sprites = SpriteManager::Instance(); sprites && !sprites->wallHolesSprites.empty()) {
        return sprites->wallHolesSprites;
    }
    std::vector<std::string> names;
    for (int i = 1; i <= CRACK_ART_COUNT; ++i) names.push_back(fmt::format("wall_crack_{}", i));
    return names;
}

// ---- Building and breaking -------------------------------------------------------

void WallManager::BuildWall() {
    if (walls.empty()) return;
    if (levelText) levelText->text = std::to_string(currentLevel);
    currentHealth = FullHealth();
    SetHealthBar(1);

    if (spriteRenderer) {
        spriteRenderer->art = Record(currentLevel).image;
        spriteRenderer->SetActive(true);
    }
    crackStage_ = 0;
    if (holesRenderer) {
        holesRenderer->SetActive(false);
        // Mirroring the cracks at random keeps two walls in a row from
        // breaking the same way.
        holesRenderer->flipX = std::bernoulli_distribution(0.5)(Random());
    }
    Utils::SetWallLevel(currentLevel);
    Utils::SetWallHealth(currentHealth);
    PlayAnimation("slideIn");
}

void WallManager::HitWall(float damage) {
    if (walls.empty()) return;
    // A wall that is already falling has nothing left to take; a second break
    // would raise the level (and offer the bonus) twice for one wall.
    if (falling_) return;
    if (damage < currentHealth) {
        currentHealth -= damage;
        Utils::SetWallHealth(currentHealth);
        const float r = currentHealth / FullHealth();
        SetHealthBar(r);
        SetWallHoles(1 - r);
        if (animator) {
            auto& tweens = GetScene().GetTweens();
            tweens.Finish(HIT_TAG);
            tweens.PunchScale(*animator, punchValue, punchDuration, 10, 1).SetTag(HIT_TAG);
        }
        return;
    }
    // One hit breaks at most one wall: what goes beyond the health left is lost.
    currentHealth = 0;
    SetHealthBar(0);
    DestroyWall();
}

void WallManager::DestroyWall() {
    falling_ = true;
    RaiseShooting(false);
    PlayAnimation("fall");
}

void WallManager::OnWallDestroyed() {
    falling_ = false;
    if (spriteRenderer) spriteRenderer->SetActive(false);
    if (holesRenderer) holesRenderer->SetActive(false);
    if (currentLevel + 1 < static_cast<int>(walls.size())) ++currentLevel;
    LevelUp();
    BuildWall();
}

void WallManager::OnWallEntered() {
    RaiseShooting(true);
}

void WallManager::LevelUp() {
    const int stored = Utils::GetWallLevel();
    if (HomeServices* home = HomeServices::instance) home->ShowLevelBonus(stored + 1);
    Utils::SetWallLevel(stored + 1);
    onWallBroken.Raise();
}

void WallManager::RaiseShooting(bool enabled) {
    shootingEnabled_ = enabled;
    onEnableShooting.Raise(enabled);
}

// ---- Display -----------------------------------------------------------------------

void WallManager::SetHealthBar(float pct) {
    pct = std::clamp(pct, 0.f, 1.f);
    if (healthSlider) healthSlider->localScale.x = pct;
    if (healthText) healthText->SetText(CPrefStore::FloatToText(currentHealth));
    if (damageText) damageText->text = TrimNumberText::FormatFixed((1 - pct) * 100, 0) + "%";
}

void WallManager::SetWallHoles(float pct) {
    const std::vector<std::string> cracks = CrackPictures();
    const int n = static_cast<int>(cracks.size());
    const int a = std::clamp(static_cast<int>(std::floor(static_cast<float>(n + 1) * pct)), 0, n);
    crackStage_ = a;
    if (!holesRenderer) return;
    if (a == 0) {
        holesRenderer->SetActive(false);
        return;
    }
    holesRenderer->art = cracks[static_cast<size_t>(a - 1)];
    holesRenderer->SetActive(true);
}

// ---- Animations --------------------------------------------------------------------

void WallManager::PlayAnimation(const std::string& clip) {
    const bool fall = clip == "fall";
    if (!fall && clip != "slideIn") {
        platform::Log::Warn("the wall has no animation \"{}\"", clip);
        return;
    }
    if (!animator) {
        // Nothing to animate: the clip still ends, on the next frame, as it would.
        Timer::Schedule(*this, 0, [this, fall] { fall ? OnWallDestroyed() : OnWallEntered(); });
        return;
    }
    auto& tweens = GetScene().GetTweens();
    // A clip replaces the one before it, and takes the punch with it.
    tweens.Kill(*animator);
    animator->localScale = {1, 1, 1};
    animation_ = clip;
    platform::Object* body = animator;
    if (fall) {
        // The broken wall tips back, sinks and fades out.
        tweens
            .Value(*body, FALL_TIME,
                   [body](float t) {
                       body->localPosition = {0, -FALL_DROP * t, 0};
                       body->localRotation = FALL_TILT * t;
                       const float s = 1 - FALL_SHRINK * t;
                       body->localScale = {s, s, 1};
                       body->color.a = 1 - t;
                   })
            .SetEase(platform::Ease::InQuad)
            .OnComplete([this] {
                animation_.clear();
                OnWallDestroyed();
            });
        return;
    }
    // The next wall drops in from above and settles.
    body->localRotation = 0;
    tweens
        .Value(*body, SLIDE_IN_TIME,
               [body](float t) {
                   body->localPosition = {0, SLIDE_HEIGHT * (1 - t), 0};
                   body->color.a = std::min(1.f, t * 2.5f);
               })
        .SetEase(platform::Ease::OutQuad)
        .OnComplete([this] {
            animation_.clear();
            OnWallEntered();
        });
}

// ---- State dump --------------------------------------------------------------------

nlohmann::json WallManager::Describe() const {
    const float full = FullHealth();
    return {{"level", currentLevel},
            {"health", currentHealth},
            {"fullHealth", full},
            {"shooting", shootingEnabled_},
            {"falling", falling_},
            {"animation", animation_},
            {"destroyed", damageText ? damageText->text : std::string()},
            {"cracks", crackStage_}};
}
