/*
 * Sizes its hit area from Weapon::picked on each update and passes clicks to Weapon::PlacePickedAt
 * with itself as target.
 */
#include "board/TrashBin.h"

#include "board/Weapon.h"

void TrashBin::Update(float) {
    const float reach = Weapon::picked ? TAP_SIZE : 0.f;
    if (hitSize.x != reach) hitSize = {reach, reach};
}

bool TrashBin::OnPress(const platform::PointerEvent&) {
    return Weapon::picked.Get() != nullptr;
}

void TrashBin::OnClick(const platform::PointerEvent&) {
    Weapon::PlacePickedAt(*this);
}
