/*
 * Runs short animations as Advance passes time to them. Factory methods such as Move capture a
 * start value and hand an apply function to Add; Advance then feeds each live tween its eased
 * progress, and Complete gives it the final value and runs its completion callback. Killing or
 * completing only marks a tween dead, and Advance removes the dead ones after its loop, so
 * callbacks may add or kill tweens while the list is being walked.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Object.h"

namespace platform {

float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The halves meet at 0.5: t 0.25 gives 0.125, t 0.75 gives 1 - 0.25 / 2 = 0.875.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.f);
        // Passes 1 before settling: t 0.5 gives about 1.09, so the applied value overshoots its
        // end by 9 percent of the way.
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
        }
    }
    return t;
}

// The list holds pointers, so the returned reference survives later additions and stays usable
// until Advance removes the tween. Callers can chain SetTag, SetEase and OnComplete because Add
// itself applies nothing.
Tween& Tweens::Add(Object& target, float duration, std::function<void(float)> apply) {
    auto tween = std::make_unique<Tween>();
    tween->target_ = Handle<Object>(&target);
    tween->duration_ = std::max(0.f, duration);
    tween->apply_ = std::move(apply);
    tweens_.push_back(std::move(tween));
    return *tweens_.back();
}

Tween& Tweens::PunchScale(Object& target, Vec3 punch, float duration, int vibrato, float elasticity) {
    // Rest is the scale at this moment, so a punch begun in mid-swing would settle at the swung
    // scale; finish the running one first.
    const Vec3 rest = target.localScale;
    Handle<Object> h(&target);
    elasticity = std::clamp(elasticity, 0.f, 1.f);
    return Add(target, duration, [h, rest, punch, vibrato, elasticity](float t) {
        if (!h) return;
        // A damped swing: full strength at the start, back to rest at the end;
        // swings to the far side are scaled by the elasticity.
        float swing =
            std::sin(t * static_cast<float>(std::numbers::pi) * static_cast<float>(std::max(1, vibrato)));
        if (swing < 0) swing *= elasticity;
        // With vibrato 10, t 0.05 is the first peak: sine 1, strength 0.95.
        const float strength = reducedMotion ? 0.f : (1 - t) * swing;
        h->localScale = rest + punch * strength;
        if (t >= 1) h->localScale = rest;
    });
}

Tween& Tweens::Move(Object& target, Vec3 to, float duration) {
    const Vec3 from = target.WorldPosition();
    Handle<Object> h(&target);
    return Add(target, duration, [h, from, to](float t) {
        if (h) h->SetWorldPosition(from + (to - from) * t);
    });
}

Tween& Tweens::MoveAtSpeed(Object& target, Vec3 to, float speed) {
    const float distance = Distance(target.WorldPosition(), to);
    // 300 units at 100 per second take 3 seconds; a speed of 0 or less gives duration 0, which
    // arrives on the next Advance.
    return Move(target, to, speed > 0 ? distance / speed : 0);
}

Tween& Tweens::MoveLocal(Object& target, Vec3 to, float duration) {
    const Vec3 from = target.localPosition;
    Handle<Object> h(&target);
    return Add(target, duration, [h, from, to](float t) {
        if (h) h->localPosition = from + (to - from) * t;
    });
}

Tween& Tweens::Rotate(Object& target, float toDegrees, float duration) {
    const float from = target.localRotation;
    Handle<Object> h(&target);
    return Add(target, duration, [h, from, toDegrees](float t) {
        if (h) h->localRotation = from + (toDegrees - from) * t;
    });
}

Tween& Tweens::Scale(Object& target, Vec3 to, float duration) {
    const Vec3 from = target.localScale;
    Handle<Object> h(&target);
    return Add(target, duration, [h, from, to](float t) {
        if (h) h->localScale = from + (to - from) * t;
    });
}

Tween& Tweens::Fade(Object& target, float toAlpha, float duration) {
    const float from = target.color.a;
    Handle<Object> h(&target);
    return Add(target, duration, [h, from, toAlpha](float t) {
        if (h) h->color.a = from + (toAlpha - from) * t;
    });
}

Tween& Tweens::Value(Object& target, float duration, std::function<void(float)> apply) {
    return Add(target, duration, std::move(apply));
}

void Tweens::Complete(Tween& tween) {
    if (tween.dead_) return;
    // Marked before the callbacks, so a callback that finishes the same tag does not complete this
    // tween again.
    tween.dead_ = true;
    if (!tween.target_) return;  // died with its target: no callback
    // Plain 1 without easing, since each curve ends there.
    tween.apply_(1.f);
    if (tween.onComplete_) {
        auto fn = std::move(tween.onComplete_);
        fn();
    }
}

void Tweens::Finish(const std::string& tag) {
    // Completions may add tweens; walk by index over what existed before.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!tweens_[i]->dead_ && tweens_[i]->tag_ == tag) Complete(*tweens_[i]);
    }
}

void Tweens::FinishAll() {
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) Complete(*tweens_[i]);
}

void Tweens::Kill(const Object& target) {
    for (auto& t : tweens_) {
        if (t->target_.Get() == &target) t->dead_ = true;
    }
}

void Tweens::KillTag(const std::string& tag) {
    for (auto& t : tweens_) {
        if (t->tag_ == tag) t->dead_ = true;
    }
}

bool Tweens::IsTweening(const Object& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return !t->dead_ && t->target_.Get() == &target; });
}

size_t Tweens::Count() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead_ && t->target_; }));
}

void Tweens::Advance(float dt) {
    // Tweens added by callbacks lie past n and get their first time step in the next Advance.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *tweens_[i];
        if (t.dead_) continue;
        if (!t.target_) {
            t.dead_ = true;
            continue;
        }
        t.elapsed_ += dt;
        if (t.elapsed_ >= t.duration_) {
            Complete(t);
        } else {
            // Elapsed is below duration here, so with time running forward the duration is above 0
            // and can be divided by.
            t.apply_(ApplyEase(t.ease_, t.elapsed_ / t.duration_));
        }
    }
    std::erase_if(tweens_, [](const auto& t) { return t->dead_; });
}

}  // namespace platform
