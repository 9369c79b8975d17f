#pragma once
// The full-screen fade through black used for scene changes. A fade-out
// darkens the screen over DURATION and puts up an image that swallows every
// pointer press; a fade-in clears it over DURATION and takes the image down.
// Each scene has its own fader (the app makes it with the scene): when the
// previous scene ended fully dark, the new fader starts dark and fades in as
// soon as its scene has loaded, so a faded load reads: out 0.37 s, load, in
// 0.37 s.
//
// Its animation is a small state machine answering the triggers "fade_out"
// and "fade_in"; "ScreenFader_Out" is the fully dark state. The fader also
// starts the remote text fetch (GTil) when it starts.
#include <functional>
#include <string>

#include "platform/Object.h"
#include "shell/SceneSingleton.h"

class ScreenFader : public platform::Object {
  public:
    static constexpr float DURATION = 0.37f;
    // Above everything else, the rewarded video included.
    static constexpr int DRAW_ORDER = 2000000;

    static constexpr const char* STATE_IN = "ScreenFader_In";  // clear
    static constexpr const char* STATE_FADING_OUT = "ScreenFader_FadingOut";
    static constexpr const char* STATE_OUT = "ScreenFader_Out";  // fully dark
    static constexpr const char* STATE_FADING_IN = "ScreenFader_FadingIn";

    static inline SceneInstance<ScreenFader> instance;

    // startDark: the scene before this one ended under a finished fade-out.
    explicit ScreenFader(bool startDark = false);

    void FadeOut(std::function<void()> onComplete = {});
    void FadeIn(std::function<void()> onComplete = {});
    // Fades out, then replaces the scene by scene `sceneIndex`.
    void GotoScene(int sceneIndex);

    const std::string& CurrentState() const { return state_; }
    bool IsDark() const { return state_ == STATE_OUT; }
    // The blocking image is up (from the start of a fade-out to the end of the next fade-in).
    bool IsBlocking() const;
    // 0 clear .. 1 black.
    float Darkness() const;

    void OnCreated() override;
    void Start() override;
    void OnDestroyed() override;

  private:
    void SetTrigger(const std::string& trigger);

    platform::Object* image_ = nullptr;
    std::string state_ = STATE_IN;
    int fade_ = 0;  // counts fades, so a superseded one does not end the current one
};
