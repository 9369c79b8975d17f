/*
 * Hands the scene change to CUtils, on request or on a free back key.
 */
#include "shell/GotoScene.h"

#include "platform/Scene.h"
#include "shell/FirstSceneController.h"
#include "store/CUtils.h"

void GotoScene::LoadScene() {
    CUtils::LoadScene(GetScene(), sceneIndex, useScreenFader);
}

void GotoScene::Update(float) {
    // BackKeyForScene may take the key, so the settings are tested first.
    if (useKeyCode && keyCode == KeyCode::Escape && FirstSceneController::BackKeyForScene(GetScene()))
        LoadScene();
}
