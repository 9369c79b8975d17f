#pragma once
// Tweens: short animations of an object's transform or of any value, driven by
// the game clock. Each tween may carry a tag; a new punch usually finishes the
// running one with the same tag first. A tween dies with its target and a
// killed tween never calls back.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"

namespace platform {

class Object;

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutCubic, OutBack, OutQuart };
float ApplyEase(Ease ease, float t);

class Tween {
  public:
    Tween& SetTag(std::string tag) {
        tag_ = std::move(tag);
        return *this;
    }
    Tween& SetEase(Ease ease) {
        ease_ = ease;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    const std::string& Tag() const { return tag_; }
    float Duration() const { return duration_; }
    bool IsAlive() const { return !dead_; }

  private:
    friend class Tweens;
    Handle<Object> target_;
    std::string tag_;
    Ease ease_ = Ease::Linear;
    float duration_ = 0;
    float elapsed_ = 0;
    std::function<void(float)> apply_;  // eased progress 0..1
    std::function<void()> onComplete_;
    bool dead_ = false;
};

class Tweens {
  public:
    Tweens() = default;
    // The player's reduced motion: no punches anywhere.
    static inline bool reducedMotion = false;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Shakes the local scale by `punch` and settles back: `vibrato` swings over
    // the duration; `elasticity` (0..1) is how far each swing goes past rest.
    // With reduced motion the target stays still for the same time (what
    // waits for the punch still runs when it ends).
    Tween& PunchScale(Object& target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    // Moves the world position to `to` over `duration` seconds.
    Tween& Move(Object& target, Vec3 to, float duration);
    // Moves the world position to `to` at a constant speed (units per second).
    Tween& MoveAtSpeed(Object& target, Vec3 to, float speed);
    Tween& MoveLocal(Object& target, Vec3 to, float duration);
    // Rotates about z to `toDegrees` (world rotation never wraps).
    Tween& Rotate(Object& target, float toDegrees, float duration);
    Tween& Scale(Object& target, Vec3 to, float duration);
    Tween& Fade(Object& target, float toAlpha, float duration);
    // Any value: `apply` gets the eased progress from 0 to 1.
    Tween& Value(Object& target, float duration, std::function<void(float)> apply);

    // Jumps tagged tweens to their end and calls their completions.
    void Finish(const std::string& tag);
    void FinishAll();
    // Stops a target's tweens where they are, without completions.
    void Kill(const Object& target);
    void KillTag(const std::string& tag);
    bool IsTweening(const Object& target) const;
    size_t Count() const;

    void Advance(float dt);

  private:
    Tween& Add(Object& target, float duration, std::function<void(float)> apply);
    void Complete(Tween& tween);
    std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace platform
