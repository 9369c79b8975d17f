/*
 * Simulates a rewarded video inside the scene, with timers for loading and playing and an overlay
 * of shapes and labels as the film. Load starts a timer, and Update turns it into Ready or, by a
 * random draw, into Failed, which retries without another Load. Show plays only from Ready, and
 * Finish returns to Idle, where nothing more loads until Load is called again. OnCreated builds
 * the overlay that Show, Refresh and Finish use, so it has to run before them.
 */
#include "platform/LocalRewardedVideo.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Camera.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Shape.h"

namespace platform {
namespace {

// The film spans y from -130 to 410 and the caption sits at BAR_Y + 80 = -220, so moving either
// constant can make them overlap.
constexpr float FILM_W = 960, FILM_H = 540, FILM_Y = 140;
constexpr float BAR_W = 900, BAR_H = 28, BAR_Y = -300;
constexpr Vec2 CLOSE_AT{450, 850};
constexpr float CLOSE_SIZE = 104;
// The close button takes presses a little beyond its drawn circle: it is the
// one control on the screen and should never be missed.
constexpr float CLOSE_REACH = 80;

// Sets the order on this one object only, so each part of the overlay is wrapped separately.
template <typename T>
T* Top(T* object, int above = 0) {
    object->drawOrder = LocalRewardedVideo::DRAW_ORDER + above;
    return object;
}

}  // namespace

LocalRewardedVideo::LocalRewardedVideo(Settings settings) : RewardedVideo("ad", "RewardedVideo") {
    // Seeding happens only here, so later SetSettings calls leave the random sequence running; one
    // seed repeats the same run of load results.
    SetSettings(settings);
    random_.seed(settings_.seed);
    drawOrder = DRAW_ORDER;
}

LocalRewardedVideo* LocalRewardedVideo::Create(Scene& scene, Settings settings) {
    return scene.CreateUi<LocalRewardedVideo>(nullptr, settings);
}

// The clamped rate is a valid probability for the draw in Update. A deadline already set stays as
// it was, but a new failure rate counts for a load still in progress.
void LocalRewardedVideo::SetSettings(const Settings& settings) {
    settings_ = settings;
    settings_.loadSeconds = std::max(0.0, settings_.loadSeconds);
    settings_.videoSeconds = std::max(0.0, settings_.videoSeconds);
    settings_.retrySeconds = std::max(0.0, settings_.retrySeconds);
    settings_.failureRate = std::clamp(settings_.failureRate, 0.0, 1.0);
}

const char* LocalRewardedVideo::StateName(State state) {
    switch (state) {
        case State::Idle:
            return "idle";
        case State::Loading:
            return "loading";
        case State::Failed:
            return "failed";
        case State::Ready:
            return "ready";
        case State::Showing:
            return "showing";
    }
    return "idle";
}

// startedAt_ and dueAt_ are points on this clock, so new deadlines must be set and compared
// through it.
double LocalRewardedVideo::Now() const {
    return GetScene().Time();
}

void LocalRewardedVideo::OnCreated() {
    BuildScreen();
    // The fields are read when the lambda is called, so the dump shows the state at that moment.
    GetScene().Dump().Add(*this, "ad", [this] {
        return nlohmann::json{{"state", StateName(state_)},
                              {"remaining", Remaining()},
                              {"loads", loads_},
                              {"loadFailures", loadFailures_},
                              {"shown", shown_},
                              {"completed", completed_},
                              {"dismissed", dismissed_},
                              {"videoSeconds", settings_.videoSeconds},
                              {"loadSeconds", settings_.loadSeconds},
                              {"failureRate", settings_.failureRate}};
    });
}

// Everything hangs under screen_, so a single SetActive call shows or hides the overlay.
void LocalRewardedVideo::BuildScreen() {
    Scene& scene = GetScene();
    screen_ = Top(scene.Create<Object>(this, "screen"));
    Top(scene.Create<Shape>(screen_, "backdrop", Shape::Form::Rect, Vec2{CANVAS_WIDTH, CANVAS_HEIGHT},
                            Color::Rgb(0x0b0f17)));
    auto* title = Top(scene.Create<Label>(screen_, "title", "Sponsored video", 54.f, Color::Rgb(0xe8ecf4)));
    title->localPosition = {0, 560, 0};
    title->bold = true;

    auto* film = Top(scene.Create<Shape>(screen_, "film", Shape::Form::RoundedRect, Vec2{FILM_W, FILM_H},
                                         Color::Rgb(0x1c2740), 28.f));
    film->localPosition = {0, FILM_Y, 0};
    // A soft light sweeping across the picture, so the screen visibly plays.
    sweep_ = Top(scene.Create<Shape>(film, "sweep", Shape::Form::Rect, Vec2{90, FILM_H - 40},
                                     Color::Rgb(0x6f8fd8, 0.18f)));
    // A few bright discs circling behind the countdown: our "clip".
    for (unsigned rgb : {0xffc531u, 0x49d3ffu, 0xff5f7eu}) {
        orbs_.push_back(
            Top(scene.Create<Shape>(film, "orb", Shape::Form::Circle, Vec2{120, 120}, Color::Rgb(rgb))));
        orbs_.back()->color.a = 0.55f;
    }
    // One step above the sweep and the discs, which share the base order.
    countdown_ = Top(scene.Create<Label>(film, "countdown", "", 220.f, Color::Rgb(0xffffff)), 1);
    countdown_->bold = true;

    caption_ = Top(scene.Create<Label>(screen_, "caption", "", 46.f, Color::Rgb(0xc9d2e3)));
    caption_->localPosition = {0, BAR_Y + 80, 0};
    auto* bar = Top(scene.Create<Shape>(screen_, "bar", Shape::Form::RoundedRect, Vec2{BAR_W, BAR_H},
                                        Color::Rgb(0x2a3450), BAR_H / 2));
    bar->localPosition = {0, BAR_Y, 0};
    barFill_ = Top(scene.Create<Shape>(bar, "fill", Shape::Form::RoundedRect, Vec2{0, BAR_H},
                                       Color::Rgb(0xffc531), BAR_H / 2),
                   1);
    auto* hint = Top(
        scene.Create<Label>(screen_, "hint", "Closing early gives no reward", 34.f, Color::Rgb(0x7d879c)));
    hint->localPosition = {0, BAR_Y - 90, 0};

    closeButton_ = Top(scene.Create<Shape>(screen_, "close", Shape::Form::Circle,
                                           Vec2{CLOSE_SIZE, CLOSE_SIZE}, Color::Rgb(0x3a4256)));
    closeButton_->localPosition = {CLOSE_AT.x, CLOSE_AT.y, 0};
    auto* cross = Top(scene.Create<Label>(closeButton_, "x", "X", 56.f, Color::Rgb(0xffffff)), 1);
    cross->bold = true;

    screen_->SetActive(false);
}

void LocalRewardedVideo::Initialize(const Config& config) {
    config_ = config;
    Log::Info("rewarded video: local stand-in started (android app {}, ios app {})",
              config_.android.appId.empty() ? "-" : config_.android.appId,
              config_.ios.appId.empty() ? "-" : config_.ios.appId);
}

// The answer comes from the next Update, not from inside this call, and once per registration. An
// empty callback cancels a pending answer.
void LocalRewardedVideo::SetGdprCallback(std::function<void(bool)> callback) {
    gdpr_ = std::move(callback);
    gdprPending_ = static_cast<bool>(gdpr_);
}

void LocalRewardedVideo::SetListeners(Listeners listeners) {
    listeners_ = std::move(listeners);
}

// Replaces one listener and keeps the others; a later SetListeners overwrites it.
void LocalRewardedVideo::SetCompletedListener(Callback completed) {
    listeners_.completed = std::move(completed);
}

// Ignored in any state but Idle, so repeated calls neither restart a running load nor shorten the
// wait after a failed one.
void LocalRewardedVideo::Load() {
    if (state_ != State::Idle) return;
    BeginLoad();
}

// Shared by Load and the retry in Update, so loads_ counts both.
void LocalRewardedVideo::BeginLoad() {
    state_ = State::Loading;
    dueAt_ = Now() + settings_.loadSeconds;
    ++loads_;
}

// When nothing is ready the failed listener is called at once and the state is left alone, so a
// load in progress carries on.
void LocalRewardedVideo::Show() {
    if (state_ != State::Ready) {
        if (listeners_.failed) {
            auto failed = listeners_.failed;
            failed();
        }
        return;
    }
    // The state and deadline come before Refresh, because Remaining gives 0 in any other state.
    // Refresh then replaces the last film's texts before the shown listener runs.
    state_ = State::Showing;
    startedAt_ = Now();
    dueAt_ = startedAt_ + settings_.videoSeconds;
    ++shown_;
    hitSize = {CANVAS_WIDTH, CANVAS_HEIGHT};
    screen_->SetActive(true);
    Refresh();
    if (listeners_.shown) {
        auto shown = listeners_.shown;
        shown();
    }
}

void LocalRewardedVideo::Close() {
    if (state_ == State::Showing) Finish(false);
}

double LocalRewardedVideo::Remaining() const {
    return state_ == State::Showing ? std::max(0.0, dueAt_ - Now()) : 0.0;
}

// The state is reset before any listener runs, so a listener can call Load from inside its
// callback and find Idle. Completed comes before dismissed, and dismissed follows every ending,
// rewarded or not.
void LocalRewardedVideo::Finish(bool completed) {
    state_ = State::Idle;
    hitSize = {};
    screen_->SetActive(false);
    // Copies: a listener may replace the listeners while it runs.
    if (completed) {
        ++completed_;
        if (auto done = listeners_.completed) done();
    }
    ++dismissed_;
    if (auto dismissed = listeners_.dismissed) dismissed();
}

void LocalRewardedVideo::Update(float) {
    if (gdprPending_) {
        // Cleared before the call, so a callback that registers again is answered on the next
        // frame.
        gdprPending_ = false;
        // Nothing leaves the machine, so no consent rules apply.
        if (auto report = gdpr_) report(false);
    }
    const double now = Now();
    switch (state_) {
        case State::Loading:
            if (now < dueAt_) break;
            // The state is changed before the listeners are told, so a ready listener can call
            // Show straight away.
            if (std::bernoulli_distribution(settings_.failureRate)(random_)) {
                state_ = State::Failed;
                ++loadFailures_;
                dueAt_ = now + settings_.retrySeconds;
                Log::Info("rewarded video: load failed; retrying in {} s", settings_.retrySeconds);
                if (auto failed = listeners_.failed) failed();
            } else {
                state_ = State::Ready;
                if (auto ready = listeners_.ready) ready();
            }
            break;
        case State::Failed:
            if (now >= dueAt_) BeginLoad();
            break;
        case State::Showing:
            // Back is tested first: pressed in the very frame the film runs out, it still counts
            // as closing early and gives no reward.
            if (GetScene().BackPressedThisFrame()) {
                Finish(false);
            } else if (now >= dueAt_) {
                Finish(true);
            } else {
                Refresh();
            }
            break;
        case State::Idle:
        case State::Ready:
            break;
    }
}

void LocalRewardedVideo::Refresh() {
    const double left = Remaining();
    const double length = settings_.videoSeconds;
    // A film of zero length counts as fully played, which avoids dividing by zero.
    const float done = length > 0 ? static_cast<float>(std::clamp(1.0 - left / length, 0.0, 1.0)) : 1.f;
    const int seconds = static_cast<int>(std::ceil(left));
    countdown_->text = std::to_string(seconds);
    caption_->text = "Reward in " + std::to_string(seconds) + " s";
    barFill_->size.x = BAR_W * done;
    // The fill is placed by its centre, so it shifts as it widens to keep its left edge at -450.
    // With 7.5 of 30 s left, done is 0.75, the width 675 and the centre -112.5, while the
    // countdown rounds up to 8.
    barFill_->localPosition.x = -BAR_W / 2 + BAR_W * done / 2;
    const double played = Now() - startedAt_;
    // The fraction of a 1.6 s cycle: the sweep runs from -420 to 420, inside the film's edges,
    // then jumps back.
    const float phase = static_cast<float>(played / 1.6 - std::floor(played / 1.6));
    sweep_->localPosition.x = -FILM_W / 2 + 60 + (FILM_W - 120) * phase;
    for (size_t i = 0; i < orbs_.size(); ++i) {
        // The discs start 2.1 radians apart and turn at 1.3, 1.7 and 2.1 radians per second, so
        // their spacing keeps changing.
        const double angle = played * (1.3 + 0.4 * static_cast<double>(i)) + 2.1 * static_cast<double>(i);
        orbs_[i]->localPosition = {static_cast<float>(300 * std::cos(angle)),
                                   static_cast<float>(150 * std::sin(angle)), 0};
    }
}

// Both points are compared in UI world space. The area is a square reaching 80 each way, against a
// drawn radius of 52.
bool LocalRewardedVideo::InCloseButton(Vec2 canvas) const {
    const Vec3 p = Camera::FromCanvas(Layer::UI, canvas);
    const Vec3 c = closeButton_->WorldPosition();
    return std::abs(p.x - c.x) <= CLOSE_REACH && std::abs(p.y - c.y) <= CLOSE_REACH;
}

// While a video plays it takes every press, so nothing under it reacts.
bool LocalRewardedVideo::OnPress(const PointerEvent&) {
    return state_ == State::Showing;
}

void LocalRewardedVideo::OnClick(const PointerEvent& event) {
    // The state is checked again because the film may end between press and click. Clicks
    // elsewhere do nothing.
    if (state_ == State::Showing && InCloseButton(event.canvas)) Finish(false);
}

}  // namespace platform
