#pragma once
// Asks the player to rate the game; yes opens the store page (the rate action).
#include "shell/YesNoDialog.h"

class RateDialog : public YesNoDialog {
  public:
    explicit RateDialog(std::string name = "rate");

    void OnYesClick() override;
};
