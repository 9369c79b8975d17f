#pragma once
// The show/hide animation of a dialog or the toast, built on the tween layer.
// It keeps a named state whose resting value is "Idle" (what a dialog asks
// before it lets itself be shown or closed with an animation), answers the
// triggers "show" and "hide" and the bool "show", and knows how long its
// hiding clip lasts (how long a closing dialog waits before it goes).
//
// Show scales and fades the target in; hide fades and scales it out; at the
// end of either clip the state is back to "Idle".
#include <string>

#include "platform/Math.h"

namespace platform {
class Object;
}

class Animator {
  public:
    static constexpr const char* IDLE = "Idle";
    static constexpr const char* SHOWING = "Show";
    static constexpr const char* HIDING = "Hide";
    static constexpr float SHOW_LENGTH = 0.25f;
    static constexpr float HIDE_LENGTH = 0.2f;
    // How small the target is at the start of the show clip and the end of the hide clip.
    static constexpr float SMALL_SCALE = 0.8f;

    // Animates `target`'s local scale and alpha; the animator must not outlive it
    // (a member of the target is the usual home).
    explicit Animator(platform::Object& target);
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;
    ~Animator();

    void SetTrigger(const std::string& name);
    // Only "show" exists: true plays the show clip, false the hide clip.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    const std::string& CurrentState() const { return state_; }
    bool IsIdle() const { return state_ == IDLE; }
    // The length of the clip a closing dialog waits for.
    float HidingLength() const { return HIDE_LENGTH; }

  private:
    void PlayShow();
    void PlayHide();

    platform::Object& target_;
    platform::Vec3 restScale_;
    std::string tag_;
    std::string state_ = IDLE;
    bool show_ = false;
};
