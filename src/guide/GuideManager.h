#pragma once
// The new-player guide: leads a first game one feature at a time (buy, merge,
// shoot, tap the worn-out socket, reload, open the bonus socket, the shop, the
// speed boost, the helicopter, the wheel) with one pointing hint at a time,
// and keeps the controls of later features out of sight until their step.
// It keeps no step of its own: the step is always read from the twelve stored
// guide flags, which the features set when the player does what a step asks.
// Those features hide the hints and ask for a fresh look a moment later
// (UpdateAfter); each look picks the step from the flags, shows its hint and
// the controls it allows, and never hides a control again. The guide ends for
// good with the first wheel spin bought.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "guide/HintLayout.h"
#include "platform/Object.h"
#include "platform/Scheduler.h"

class GuideHint;

class GuideManager : public platform::Object {
  public:
    static constexpr int DRAW_ORDER = 800;  // over the panels it points into, under the toasts

    enum class Step : int {
        Buy = 1,
        Merge,
        Shoot,
        TapSocket,
        Reload,
        BonusSocket,
        Shop,
        SpeedButton,
        SpeedBoost,
        Helicopter,
        WheelButton,
        WheelSpin,
        Finished,
    };
    static constexpr int STEPS = 12;

    GuideManager();

    // The hints, one per step, in step order (made when the guide is created).
    GuideHint* buyGuide = nullptr;
    GuideHint* mergeGuide = nullptr;
    GuideHint* shootGuide = nullptr;
    GuideHint* socketGuide = nullptr;
    GuideHint* reloadGuide = nullptr;
    GuideHint* lockedSocketGuide = nullptr;
    GuideHint* shopGuide = nullptr;
    GuideHint* speedUpButtonGuide = nullptr;
    GuideHint* speedUpGuide = nullptr;
    GuideHint* helicopterGuide = nullptr;
    GuideHint* wheelOfFortuneGuide = nullptr;
    GuideHint* wheelOfFortuneSpinGuide = nullptr;

    // Held back until their step; set by the scene builder. The reload panel
    // stays open as a panel and only its drawing is switched (its alpha).
    platform::Object* reloadPanel = nullptr;
    platform::Object* lockedSocket = nullptr;
    platform::Object* shopButton = nullptr;
    platform::Object* speedButton = nullptr;
    platform::Object* helicopter = nullptr;
    platform::Object* wheelOfFortuneButton = nullptr;
    // The first hint points here; set by the scene builder.
    platform::Object* buyButton = nullptr;

    // One evaluation, `time` seconds of game time from now. Several may wait
    // at once; each looks at the flags when its time comes.
    void UpdateAfter(float time);
    void IEUpdateGuide(float time);
    void HideGuides();

    // The step the flags stand at (Finished once the first spin is bought).
    static Step CurrentStep();
    static const char* StepName(Step step);
    // The hints in step order.
    std::array<GuideHint*, STEPS> Hints() const;
    // The hint on screen now, if any.
    const GuideHint* ShownHint() const;
    // The held-back controls that are out of sight now, by object name.
    std::vector<std::string> HeldBack() const;
    bool IsReloadPanelVisible() const;
    // What a hint's text must leave uncovered while it points at `target`.
    std::vector<HintBox> KeepClear(const platform::Object& target) const;

    void OnCreated() override;
    void Update(float dt) override;

  private:
    platform::Routine EvaluateAfter(double time);
    void Evaluate();
    void HoldBack();
    void BuildHints();
    // The features tell of the steps they saw done.
    void ListenForSteps();
    // The controls `step` allows: held back before it, shown by an evaluation at it.
    std::array<std::pair<platform::Object*, Step>, 5> Controls() const;

    std::vector<std::unique_ptr<platform::Sequence>> evaluations_;
    bool heldBack_ = false;
};
