/*
 * Runs the base click first, then loads the scene numbered gotoIndex.
 */
#include "shell/ButtonPlay.h"

#include "shell/SceneLoader.h"

void ButtonPlay::OnButtonClick() {
    MyButton::OnButtonClick();
    SceneLoader::LoadScene(GetScene(), gotoIndex, useScreenFader);
}
