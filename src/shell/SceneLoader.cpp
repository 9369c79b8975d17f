/*
 * Changes scene through the fader when asked and one is set, otherwise directly.
 */
#include "shell/SceneLoader.h"

#include "platform/Scene.h"

void SceneLoader::LoadScene(platform::Scene& scene, int index, bool useScreenFader) {
    if (useScreenFader && fader) {
        fader(index);
        return;
    }
    scene.RequestScene(index);
}
