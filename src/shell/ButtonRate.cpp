/*
 * Runs the base click, then passes its scene to RateAction.
 */
#include "shell/ButtonRate.h"

#include "shell/RateAction.h"

void ButtonRate::OnButtonClick() {
    MyButton::OnButtonClick();
    RateAction::Rate(GetScene());
}
