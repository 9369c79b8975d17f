#pragma once
// The bonus-socket offer: opened by tapping the locked bonus socket, it offers
// to open the socket for a while in return for a rewarded video. It keeps
// nothing of its own; the game controller opens and closes it, and the back
// key closes it.
#include <memory>

#include "platform/Object.h"

namespace platform {
class Label;
}
class Animator;
class UiButton;

class UnlockSocketPanel : public platform::Object {
  public:
    static constexpr int DRAW_ORDER = 600;

    UnlockSocketPanel();
    ~UnlockSocketPanel() override;

    platform::Object* frame = nullptr;
    platform::Label* durationText = nullptr;
    UiButton* closeButton = nullptr;
    // Where the watch-a-video button goes.
    platform::Object* watchSlot = nullptr;

    // Activates the panel with its show animation.
    void Show();

    void OnCreated() override;
    void Update(float dt) override;
    bool OnPress(const platform::PointerEvent&) override { return true; }

  private:
    std::unique_ptr<Animator> anim_;
};
