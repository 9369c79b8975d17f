#pragma once
// The one-line message strip ("Not enough rubies!" and the like). Messages are
// queued and shown one at a time; one that has waited more than 2 seconds by
// the time its turn comes is dropped, so a burst of refusals shows the player
// one message rather than a backlog. Reached through Toast::instance.
#include <deque>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "shell/AToast.h"
#include "shell/Animator.h"
#include "shell/SceneSingleton.h"

namespace platform {
class Label;
class Shape;
}  // namespace platform

class Toast : public platform::Object {
  public:
    static constexpr double MAX_WAIT = 2;      // seconds a message may wait for its turn
    static constexpr float HIDE_TIME = 0.75f;  // from the start of hiding to the next message
    static constexpr float PADDING = 30;       // background width beyond the laid-out text
    static constexpr float HEIGHT = 110;
    static constexpr float FONT_SIZE = 46;
    static constexpr int DRAW_ORDER = 900;  // above dialogs and their overlay

    static inline SceneInstance<Toast> instance;

    Toast();

    platform::Shape* backgroundTransform = nullptr;
    platform::Label* messageTransform = nullptr;
    bool isShowing = false;
    std::deque<AToast> queue;

    void ShowMessage(const std::string& msg, float duration);

    // The steps of the queue.
    void ShowOldestToast();
    void Show(const AToast& toast);
    void Hide();
    void CompleteHiding();
    void SetMessage(const std::string& msg);

    // Every message that made it onto the screen, with the game time it appeared.
    struct Shown {
        std::string text;
        double at;
    };
    const std::vector<Shown>& History() const { return history_; }
    Animator& Anim() { return anim_; }

    void OnCreated() override;
    void OnDestroyed() override;

  private:
    void SetChildrenVisible(bool visible);

    Animator anim_;
    std::vector<Shown> history_;
};
