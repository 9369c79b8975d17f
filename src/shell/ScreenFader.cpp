#include "shell/ScreenFader.h"

#include "platform/Backend.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "shell/GTil.h"
#include "shell/SceneLoader.h"
#include "shell/Timer.h"
#include "store/CUtils.h"

namespace {

// A black sheet over the whole canvas that takes every press, so nothing
// under a fade can be touched.
class BlockingImage final : public platform::Shape {
  public:
    BlockingImage()
        : Shape("image", Form::Rect,
                {static_cast<float>(platform::CANVAS_WIDTH), static_cast<float>(platform::CANVAS_HEIGHT)},
                platform::Color::Rgb(0x000000, 0)) {
        hitSize = size;
        drawOrder = ScreenFader::DRAW_ORDER;
    }
    bool OnPress(const platform::PointerEvent&) override { return true; }
};

constexpr const char* TWEEN_TAG = "ScreenFade";

}  // namespace

ScreenFader::ScreenFader(bool startDark) : Object("fader") {
    if (startDark) state_ = STATE_OUT;
}

void ScreenFader::OnCreated() {
    instance = this;
    image_ = GetScene().CreateUi<BlockingImage>(this);
    image_->color.a = IsDark() ? 1.f : 0.f;
    image_->SetActive(IsDark());
    // The shell's buttons load scenes through SceneLoader, the game through CUtils.
    CUtils::screenFader = SceneLoader::fader = [this](int index) { GotoScene(index); };
    GetScene().Dump().Add(*this, "fader", [this] {
        return nlohmann::json{{"state", state_}, {"blocking", IsBlocking()}, {"darkness", Darkness()}};
    });
}

void ScreenFader::Start() {
    // The scene this fader belongs to has finished loading.
    if (IsDark()) FadeIn();
    GTil::Init(*this);
}

void ScreenFader::OnDestroyed() {
    if (instance == this) {
        instance = nullptr;
        CUtils::screenFader = SceneLoader::fader = nullptr;
    }
}

bool ScreenFader::IsBlocking() const {
    return image_ && image_->IsActiveSelf();
}

float ScreenFader::Darkness() const {
    return image_ && image_->IsActiveSelf() ? image_->color.a : 0.f;
}

void ScreenFader::SetTrigger(const std::string& trigger) {
    const bool out = trigger == "fade_out";
    if (!out && trigger != "fade_in") return;
    ++fade_;
    state_ = out ? STATE_FADING_OUT : STATE_FADING_IN;
    auto& tweens = GetScene().GetTweens();
    tweens.KillTag(TWEEN_TAG);
    // From wherever the last fade left off, so a fade turned round halfway does not jump.
    const float from = image_->color.a, to = out ? 1.f : 0.f;
    tweens.Value(*this, DURATION, [this, from, to](float t) { image_->color.a = from + (to - from) * t; })
        .SetTag(TWEEN_TAG);
}

void ScreenFader::FadeOut(std::function<void()> onComplete) {
    SetTrigger("fade_out");
    image_->SetActive(true);
    Timer::Schedule(*this, DURATION, [this, fade = fade_, onComplete = std::move(onComplete)] {
        // The clip ends here unless another fade has taken over since.
        if (fade == fade_) {
            state_ = STATE_OUT;
            image_->color.a = 1;
        }
        if (onComplete) onComplete();
    });
}

void ScreenFader::FadeIn(std::function<void()> onComplete) {
    SetTrigger("fade_in");
    Timer::Schedule(*this, DURATION, [this, fade = fade_, onComplete = std::move(onComplete)] {
        // A fade-out started meanwhile keeps its image up.
        if (fade == fade_) {
            state_ = STATE_IN;
            image_->color.a = 0;
            image_->SetActive(false);
        }
        if (onComplete) onComplete();
    });
}

void ScreenFader::GotoScene(int sceneIndex) {
    FadeOut([this, sceneIndex] { CUtils::LoadScene(GetScene(), sceneIndex, false); });
}
