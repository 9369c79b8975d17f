/*
 * Passes its two options to the dialog controller; without one, nothing opens.
 */
#include "shell/ButtonOpenDialog.h"

#include "shell/DialogController.h"

void ButtonOpenDialog::OnButtonClick() {
    MyButton::OnButtonClick();
    if (DialogController::instance) DialogController::instance->ShowDialog(dialogType, dialogShow);
}
