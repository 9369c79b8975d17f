#pragma once
// The base of every dialog of the dialog kit: a panel that is shown with an
// animation, closes once, and goes away when its hiding animation has played.
// A dialog counts as showing (isShowing) from Show until Close starts; the
// controller forgets it at that moment, while it still animates out.
//
// The back key closes the dialog when enableEscape is set. Only the dialog on
// top of the controller's stack answers it, and one press closes one dialog,
// so a dialog left visible under another (OVER_CURRENT) does not go with it.
#include <memory>
#include <string>

#include "platform/Multicast.h"
#include "platform/Object.h"
#include "shell/Animator.h"
#include "shell/DialogType.h"

namespace platform {
class Label;
}

class Dialog : public platform::Object {
  public:
    // Panels keep the proportions of their art.
    static constexpr float ART_ASPECT = 1100.f / 900.f;
    static constexpr float SMALL_WIDTH = 760;
    static constexpr float LARGE_WIDTH = 880;
    static constexpr platform::Vec2 ANSWER_SIZE{300, 105};
    static constexpr platform::Vec2 PanelSize(float width) { return {width, width * ART_ASPECT}; }

    Dialog(std::string name, platform::Vec2 size);
    ~Dialog() override;

    // The dialog's own animation, made when the dialog is created unless one
    // was given; a dialog without one is shown but never counts as showing.
    std::unique_ptr<Animator> anim;
    // Length of the hiding clip, which closing waits for; 0 closes at once.
    float hidingAnimation = Animator::HIDE_LENGTH;
    Multicast<Dialog&> onDialogOpened;   // when the show animation starts
    Multicast<Dialog&> onDialogClosed;   // when closing starts
    Multicast<> onDialogCompleteClosed;  // after the dialog's object is destroyed
    DialogType dialogType = DialogType::YesNo;
    bool enableEscape = true;
    bool isShowing = false;

    platform::Vec2 size;
    platform::Object* panel = nullptr;  // the background picture

    virtual void Show();
    virtual void Close();
    virtual void OnDialogCompleteClosed();
    void Hide();
    void DoClose();
    bool IsIdle() const;
    bool IsShowing() const { return isShowing; }

    void OnCreated() override;
    void Start() override;
    void Update(float dt) override;
    // The panel takes presses and the wheel, so nothing under it sees them.
    bool OnPress(const platform::PointerEvent&) override { return true; }
    bool OnWheel(const platform::PointerEvent&, float) override { return true; }

  protected:
    // Layout helpers, in the panel's local units (origin at its centre, y up).
    float HeaderY() const;
    float BodyY() const;
    // The centre of a row of answer buttons at the foot of the panel.
    float AnswerY() const;
    // A line of text on the panel; `header` puts it on the title band.
    platform::Label* AddText(std::string name, std::string text, float y, float fontSize, bool header);

  private:
    bool panelIsArt_ = false;
};
