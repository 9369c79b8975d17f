#pragma once
// "Do you want to quit?": yes quits the application.
#include "shell/YesNoDialog.h"

class QuitGameDialog : public YesNoDialog {
  public:
    explicit QuitGameDialog(std::string name = "quit");

    void Start() override;
};
