#pragma once
// Dims the whole screen while any dialog of the controller is open, and takes
// the presses meant for what lies under it. Off whenever a scene starts.
#include "platform/Object.h"

class DialogOverlay : public platform::Object {
  public:
    static constexpr int DRAW_ORDER = 450;  // under the dialogs, over everything else
    static constexpr float DIM = 0.6f;

    DialogOverlay();

    platform::Object* overlay = nullptr;

    bool IsOn() const;

    void OnCreated() override;
    void Start() override;
    void OnDestroyed() override;
};
