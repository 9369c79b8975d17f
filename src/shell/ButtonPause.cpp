/*
 * Asks the dialog controller for the pause dialog; without a controller, nothing opens.
 */
#include "shell/ButtonPause.h"

#include "shell/DialogController.h"

void ButtonPause::OnButtonClick() {
    MyButton::OnButtonClick();
    if (DialogController::instance) {
        DialogController::instance->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    }
}
