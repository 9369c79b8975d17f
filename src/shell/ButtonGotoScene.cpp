/*
 * Loads its scene from a click, and lets the back key run that same click.
 */
#include "shell/ButtonGotoScene.h"

#include "platform/Scene.h"
#include "shell/DialogController.h"
#include "shell/SceneLoader.h"

void ButtonGotoScene::OnButtonClick() {
    MyButton::OnButtonClick();
    SceneLoader::LoadScene(GetScene(), sceneIndex, useScreenFader);
}

void ButtonGotoScene::Update(float) {
    if (!useKeyCode || !GetScene().BackPressedThisFrame()) return;
    // The press is taken only when no dialog is showing; with no controller in the scene it goes
    // straight to the click.
    if (DialogController* controller = DialogController::instance) {
        // A press that closed a dialog this frame is spent.
        if (controller->IsDialogShowing() || !controller->TakeBackKey()) return;
    }
    Click();
}
