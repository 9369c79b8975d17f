#pragma once
// Asks for a rating: the rate dialog a moment later, unless the player has
// already rated the game.
#include "platform/Object.h"

class ShowRateDialog : public platform::Object {
  public:
    static constexpr float DELAY = 0.3f;

    ShowRateDialog() : Object("show-rate") {}

    void Show();
};
