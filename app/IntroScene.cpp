/*
 * Hands StreamVideo both an empty image object and the clip, so that the clip's frames can later
 * hang under that image.
 */
#include "IntroScene.h"

#include "IntroClip.h"
#include "platform/Shape.h"
#include "shell/FirstSceneController.h"
#include "shell/StreamVideo.h"

using namespace platform;

StreamVideo* IntroScene::Build(Scene& scene, const std::string& /*assetsDir*/) {
    scene.Create<FirstSceneController>(nullptr);
    auto* backdrop = scene.CreateUi<Shape>(
        nullptr, "intro.backdrop", Shape::Form::Rect,
        Vec2{static_cast<float>(CANVAS_WIDTH), static_cast<float>(CANVAS_HEIGHT)}, Color::Rgb(0x000000));
    // The clip's sky is drawn at order 0, so the black stays behind it.
    backdrop->drawOrder = -1;
    auto* image = scene.CreateUi<Object>(nullptr, "intro.image");
    auto* clip = scene.CreateUi<IntroClip>(nullptr);
    auto* video = scene.Create<StreamVideo>(nullptr, "intro");
    video->rawImage = image;
    video->videoPlayer = clip;
    return video;
}
