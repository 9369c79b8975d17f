/*
 * Asks every frame whether the back key is free for this scene and, if it is, requests the quit.
 */
#include "shell/FirstSceneController.h"

#include "platform/Scene.h"
#include "shell/DialogController.h"
#include "store/CPrefStore.h"

FirstSceneController::FirstSceneController() : Object("first-scene") {}

void FirstSceneController::OnCreated() {
    instance = this;
    CPrefStore::useRijndael(true);
}

void FirstSceneController::OnDestroyed() {
    // Clears the slot only while it still points here, so a controller registered later is not
    // wiped out.
    if (instance == this) instance = nullptr;
}

bool FirstSceneController::BackKeyForScene(platform::Scene& scene) {
    if (!scene.BackPressedThisFrame()) return false;
    DialogController* dialogs = DialogController::instance;
    // With no controller, or one from another scene, there is no dialog here to claim the key.
    if (!dialogs || &dialogs->GetScene() != &scene) return true;
    // A dialog that closed on this very key has already taken it.
    return !dialogs->IsDialogShowing() && dialogs->TakeBackKey();
}

void FirstSceneController::Update(float) {
    if (BackKeyForScene(GetScene())) GetScene().RequestQuit();
}
