#pragma once
// A dialog with a title, a message and one answer.
#include <functional>
#include <string>

#include "shell/Dialog.h"

class UiButton;

class OkDialog : public Dialog {
  public:
    explicit OkDialog(std::string name = "ok", platform::Vec2 size = PanelSize(SMALL_WIDTH));

    std::function<void()> onOkClick;
    platform::Label* title = nullptr;
    platform::Label* message = nullptr;
    UiButton* okButton = nullptr;

    virtual void OnOkClick();

    void OnCreated() override;
};
