/*
 * Runs queued messages through one strip, driven by timers that the toast itself owns.
 * ShowMessage() adds an entry and ShowOldestToast() takes the next one that is still fresh;
 * Show(), Hide() and CompleteHiding() then follow one another by delay, and the last of them asks
 * the queue again. isShowing stays true for that whole cycle, which keeps two messages from
 * overlapping.
 */
#include "shell/Toast.h"

#include <nlohmann/json.hpp>

#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "shell/Timer.h"

Toast::Toast() : Object("toast"), anim_(*this) {
    drawOrder = DRAW_ORDER;
    localPosition = {0, 40, 0};
    color.a = 0;  // nothing shows until the first message
}

void Toast::OnCreated() {
    instance = this;
    auto& scene = GetScene();
    backgroundTransform = scene.Create<platform::Shape>(
        this, "background", platform::Shape::Form::RoundedRect, platform::Vec2{PADDING, HEIGHT},
        platform::Color::Rgb(0x1d2430, 0.88f), HEIGHT / 2);
    backgroundTransform->drawOrder = DRAW_ORDER;
    messageTransform =
        scene.Create<platform::Label>(this, "message", "", FONT_SIZE, platform::Color::Rgb(0xffffff));
    messageTransform->drawOrder = DRAW_ORDER + 1;
    SetChildrenVisible(false);

    scene.Dump().Add(*this, "toasts", [this] {
        nlohmann::json out = nlohmann::json::array();
        for (const Shown& s : history_) out.push_back({{"text", s.text}, {"at", s.at}});
        return out;
    });
}

void Toast::OnDestroyed() {
    // A newer toast may already have taken the instance, and that entry must stay.
    if (instance == this) instance = nullptr;
}

void Toast::ShowMessage(const std::string& msg, float duration) {
    queue.push_back({msg, duration, GetScene().Time()});
    ShowOldestToast();
}

void Toast::ShowOldestToast() {
    const double now = GetScene().Time();
    // Show() sets isShowing and so ends the loop; only dropped messages make it go round again.
    while (!queue.empty() && !isShowing) {
        AToast next = queue.front();
        queue.pop_front();
        // Requested at 10.0 and reached at 12.5, a message is dropped, as 10.0 < 12.5 - 2. After
        // exactly 2 seconds it is still shown.
        if (next.requestTime < now - MAX_WAIT) continue;  // too late to still mean anything
        Show(next);
    }
}

void Toast::Show(const AToast& toast) {
    SetChildrenVisible(true);
    SetMessage(toast.msg);
    anim_.SetBool("show", true);
    Timer::Schedule(*this, toast.duration, [this] { Hide(); });
    isShowing = true;
    history_.push_back({toast.msg, GetScene().Time()});
}

void Toast::Hide() {
    anim_.SetBool("show", false);
    Timer::Schedule(*this, HIDE_TIME, [this] { CompleteHiding(); });
}

void Toast::CompleteHiding() {
    SetChildrenVisible(false);
    // Cleared before the call below, whose loop would not run otherwise.
    isShowing = false;
    ShowOldestToast();
}

void Toast::SetMessage(const std::string& msg) {
    messageTransform->text = msg;
    // The strip follows the text once it has been laid out, on the next frame.
    Timer::Schedule(*this, 0, [this] {
        platform::Backend* backend = GetScene().GetBackend();
        if (!backend || !backend->renderer) return;
        backgroundTransform->size.x = messageTransform->PreferredWidth(*backend->renderer) + PADDING;
    });
}

void Toast::SetChildrenVisible(bool visible) {
    for (Object* child : Children()) child->SetActive(visible);
}
