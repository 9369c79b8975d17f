#pragma once
// Opens one kind of dialog with one show option.
#include "shell/DialogShow.h"
#include "shell/DialogType.h"
#include "shell/MyButton.h"

class ButtonOpenDialog : public MyButton {
  public:
    using MyButton::MyButton;

    DialogType dialogType = DialogType::Pause;
    DialogShow dialogShow = DialogShow::DONT_SHOW_IF_OTHERS_SHOWING;

    void OnButtonClick() override;
};
