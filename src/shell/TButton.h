#pragma once
// An on/off button: each click plays the click, flips isOn and shows the
// matching picture on the button's icon.
#include <string>

#include "shell/MyButton.h"

class TButton : public MyButton {
  public:
    TButton(std::string name, platform::Vec2 size, std::string on, std::string off, Look look = {});

    bool isOn = true;
    std::string on;   // picture while on
    std::string off;  // picture while off

    bool IsOn() const { return isOn; }
    // Setting the state from code also refreshes the picture.
    void SetIsOn(bool value);

    void OnCreated() override;
    void OnButtonClick() override;

  private:
    void Refresh();
};
