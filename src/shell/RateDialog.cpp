/*
 * Asks for a rating; yes runs the base answer first, then RateAction::Rate(), whose result is not
 * used.
 */
#include "shell/RateDialog.h"

#include "platform/Scene.h"
#include "shell/RateAction.h"

RateDialog::RateDialog(std::string name)
    : YesNoDialog(std::move(name), PanelSize(SMALL_WIDTH),
                  Texts{"Rate us", "Enjoying the game? Rate it!", "Rate", "Later"}) {}

void RateDialog::OnYesClick() {
    YesNoDialog::OnYesClick();
    RateAction::Rate(GetScene());
}
