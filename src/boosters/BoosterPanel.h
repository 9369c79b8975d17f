#pragma once
// The frame shared by the booster panels (speed boost, wheel, helicopter
// offer): a dimmed screen that swallows every touch below it, a card with a
// title and a close button, and the back key. Closing always goes through
// the controller's close operation, which may refuse (the guide keeps some
// panels open until their step is done).
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

namespace platform {
class Label;
}
class UiButton;

class BoosterPanel : public platform::Object {
  public:
    static constexpr int DRAW_ORDER = 220;

    // The card's picture keeps its own proportions, so every panel uses its size.
    static constexpr platform::Vec2 CARD_SIZE{900, 1100};
    // The body of the card is light: text on it is dark.
    static constexpr unsigned BODY_TEXT = 0x2a3550;
    static constexpr unsigned BODY_MUTED = 0x5d6a84;

    BoosterPanel(std::string name, std::string title);

    platform::Label* titleText = nullptr;
    UiButton* closeButton = nullptr;

    void OnCreated() override;
    void Update(float dt) override;
    bool OnPress(const platform::PointerEvent&) override { return true; }

    // The controller's close operation for this panel.
    virtual void RequestClose() = 0;

  protected:
    // Puts the whole panel, with whatever the kind added, in its draw layer.
    void FinishLayout();

  private:
    std::string title_;
};
