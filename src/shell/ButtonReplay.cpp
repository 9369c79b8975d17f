/*
 * Reloads the scene from the Yes answer, or at once when no question is wanted or no controller
 * exists.
 */
#include "shell/ButtonReplay.h"

#include "platform/Scene.h"
#include "shell/DialogController.h"
#include "shell/SceneLoader.h"

void ButtonReplay::OnButtonClick() {
    MyButton::OnButtonClick();
    platform::Scene& scene = GetScene();
    const bool fade = useScreenFader;
    // Captures the scene and the flag, not the button, so the answer does not need the button to
    // exist.
    auto replay = [&scene, fade] { SceneLoader::ReloadScene(scene, fade); };
    if (showConfirmDialog && DialogController::instance) {
        DialogController::instance->ShowYesNoDialog("", QUESTION, replay, nullptr, DialogShow::STACK);
    } else {
        replay();
    }
}
