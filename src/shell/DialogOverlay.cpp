/*
 * Keeps one full-screen black shape as a child and switches it on and off from the dialog
 * controller's two events. The shape is made in OnCreated and the handlers are added later, in
 * Start, so they can use it without a null test.
 */
#include "shell/DialogOverlay.h"

#include "platform/Backend.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "shell/DialogController.h"

namespace {

// The dimming image: a full-screen shape that swallows presses.
class Dimmer : public platform::Shape {
  public:
    Dimmer()
        : Shape("overlay", Form::Rect,
                {static_cast<float>(platform::CANVAS_WIDTH), static_cast<float>(platform::CANVAS_HEIGHT)},
                platform::Color{0, 0, 0, DialogOverlay::DIM}) {
        // The touch area equals the drawn one, so a press anywhere on the canvas can land here.
        hitSize = size;
        drawOrder = DialogOverlay::DRAW_ORDER;
    }
    bool OnPress(const platform::PointerEvent&) override { return true; }
};

}  // namespace

DialogOverlay::DialogOverlay() : Object("dialog-overlay") {
    drawOrder = DRAW_ORDER;
}

void DialogOverlay::OnCreated() {
    overlay = GetScene().Create<Dimmer>(this);
    overlay->SetActive(false);  // a new scene starts undimmed
}

void DialogOverlay::Start() {
    DialogController* controller = DialogController::instance;
    if (!controller) return;
    // Two stacked dialogs raise opened twice but closed once, so plain on and off are enough and
    // no count is kept.
    controller->onDialogsOpened.Add(*this, [this] { overlay->SetActive(true); });
    controller->onDialogsClosed.Add(*this, [this] { overlay->SetActive(false); });
}

void DialogOverlay::OnDestroyed() {
    if (DialogController* controller = DialogController::instance) {
        controller->onDialogsOpened.Remove(*this);
        controller->onDialogsClosed.Remove(*this);
    }
}

bool DialogOverlay::IsOn() const {
    return overlay && overlay->IsActiveSelf();
}
