#pragma once
// Where the trash bin stands in the bottom bar: a weapon dropped near it is
// sold, and with tap to place a tap on it sells the weapon picked up. It
// takes a press only then, so the bar's buttons under it stay the player's.
#include "platform/Object.h"

class TrashBin : public platform::Object {
  public:
    static constexpr float TAP_SIZE = 200;  // canvas pixels

    TrashBin() : Object("trash") {}

    // A target only while a weapon is picked up: over the buy button otherwise.
    void Update(float dt) override;
    bool OnPress(const platform::PointerEvent&) override;
    void OnClick(const platform::PointerEvent&) override;
};
