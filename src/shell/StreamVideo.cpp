#include "shell/StreamVideo.h"

#include "platform/Scene.h"
#include "platform/VideoPlayer.h"
#include "shell/Timer.h"
#include "store/CUtils.h"

// Enabling runs inside the object's creation, before the scene has filled in
// rawImage and videoPlayer; the first enable therefore waits for Start.
void StreamVideo::OnEnable() {
    if (fieldsSet_) Begin();
}

void StreamVideo::Start() {
    fieldsSet_ = true;
    Begin();
}

void StreamVideo::Begin() {
    if (rawImage) rawImage->SetActive(false);
    if (videoPlayer) {
        videoPlayer->Prepare();
        CheckPrepared();
    }
    Timer::Schedule(*this, SCENE_DELAY, [this] { CUtils::LoadScene(GetScene(), NEXT_SCENE, false); });
}

void StreamVideo::CheckPrepared() {
    if (!videoPlayer->IsPrepared()) {
        Timer::Schedule(*this, POLL_INTERVAL, [this] { CheckPrepared(); });
        return;
    }
    if (rawImage) {
        videoPlayer->ShowIn(*rawImage);
        rawImage->SetActive(true);
    }
    videoPlayer->Play();
}
