/*
 * Plays each clip as a pair of tweens, one for scale and one for alpha, in the target's scene.
 * Both carry this animator's own tag, so a new clip first kills whatever the animator still has
 * running. The scale found at construction is the resting size for both clips.
 */
#include "shell/Animator.h"

#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace {
// Numbers the animators so that KillTag on one leaves the tweens of another alone.
int nextAnimatorId = 0;
}

Animator::Animator(platform::Object& target)
    : target_(target), restScale_(target.localScale), tag_("Animator#" + std::to_string(++nextAnimatorId)) {}

Animator::~Animator() = default;

void Animator::SetTrigger(const std::string& name) {
    if (name == "show") {
        PlayShow();
    } else if (name == "hide") {
        PlayHide();
    } else {
        platform::Log::Warn("animator of {}: no trigger \"{}\"", target_.Name(), name);
    }
}

void Animator::SetBool(const std::string& name, bool value) {
    if (name != "show") {
        platform::Log::Warn("animator of {}: no bool \"{}\"", target_.Name(), name);
        return;
    }
    // Repeating the current value does not restart the clip; show_ starts false, so a first
    // SetBool of false plays nothing.
    if (show_ == value) return;
    show_ = value;
    value ? PlayShow() : PlayHide();
}

bool Animator::GetBool(const std::string& name) const {
    return name == "show" && show_;
}

void Animator::PlayShow() {
    auto& tweens = target_.GetScene().GetTweens();
    tweens.KillTag(tag_);
    state_ = SHOWING;
    target_.localScale = restScale_ * SMALL_SCALE;
    target_.color.a = 0;
    tweens.Scale(target_, restScale_, SHOW_LENGTH).SetEase(platform::Ease::OutBack).SetTag(tag_);
    tweens.Fade(target_, 1, SHOW_LENGTH).SetTag(tag_).OnComplete([this] { state_ = IDLE; });
}

void Animator::PlayHide() {
    auto& tweens = target_.GetScene().GetTweens();
    tweens.KillTag(tag_);
    state_ = HIDING;
    // Hiding starts from the present scale and alpha, so a show cut short leaves without a jump.
    tweens.Scale(target_, restScale_ * SMALL_SCALE, HIDE_LENGTH).SetEase(platform::Ease::InQuad).SetTag(tag_);
    tweens.Fade(target_, 0, HIDE_LENGTH).SetTag(tag_).OnComplete([this] { state_ = IDLE; });
}
