/*
 * Defers the request through Timer, so the dialog controller is looked up when the delay ends, not
 * when it starts.
 */
#include "shell/ShowRateDialog.h"

#include "shell/DialogController.h"
#include "shell/RateAction.h"
#include "shell/Timer.h"

void ShowRateDialog::Show() {
    if (RateAction::IsRated()) return;
    Timer::Schedule(*this, DELAY, [] {
        if (DialogController::instance) {
            DialogController::instance->ShowDialog(DialogType::RateGame, DialogShow::REPLACE_CURRENT);
        }
    });
}
