#include "board/MergingPlace.h"

#include <cmath>

#include "board/MilitaryCrate.h"
#include "board/Weapon.h"

MergingPlace::MergingPlace(std::string regularArt, std::string highlightedArt)
    : Sprite("cell", regularArt, {SIZE, SIZE}, KIND),
      regular(std::move(regularArt)),
      highlighted(std::move(highlightedArt)) {}

bool MergingPlace::OnPress(const platform::PointerEvent&) {
    return Weapon::picked.Get() != nullptr;
}

void MergingPlace::OnClick(const platform::PointerEvent&) {
    Weapon::PlacePickedAt(*this);
}

namespace {

// A piece destroyed this frame is still a child until the end of the frame;
// it no longer counts, so a crate that just turned into its weapon shows the
// weapon at once.
platform::Object* FirstPiece(const platform::Object& cell) {
    for (platform::Object* child : cell.Children()) {
        if (!child->IsDestroying()) return child;
    }
    return nullptr;
}

}  // namespace

bool MergingPlace::IsEmpty() const {
    return FirstPiece(*this) == nullptr;
}

Weapon* MergingPlace::GetWeapon() const {
    platform::Object* first = FirstPiece(*this);
    return first && first->Kind() == Weapon::KIND ? static_cast<Weapon*>(first) : nullptr;
}

MilitaryCrate* MergingPlace::GetCrate() const {
    platform::Object* first = FirstPiece(*this);
    return first && first->Kind() == MilitaryCrate::KIND ? static_cast<MilitaryCrate*>(first) : nullptr;
}

int MergingPlace::GetPlaceIndex() const {
    if (!Parent()) return -1;
    const auto& siblings = Parent()->Children();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == this) return static_cast<int>(i);
    }
    return -1;
}

void MergingPlace::TogglePlaceHighlight(bool isHighlighted) {
    art = isHighlighted ? highlighted : regular;
    if (!isHighlighted) {
        glow_ = 0;
        localScale = {1, 1, 1};
    }
}

void MergingPlace::CheckAutoOpenCrate() {
    if (MilitaryCrate* crate = GetCrate()) crate->StartAutoOpen();
}

void MergingPlace::Update(float dt) {
    // A cell is a target only while a weapon waits to be put down: otherwise
    // it would stand over its own crate's taps.
    const float reach = Weapon::picked ? SIZE : 0.f;
    if (hitSize.x != reach) hitSize = {reach, reach};
    if (!IsHighlighted()) return;
    // A partner cell breathes gently so it reads as "drop here".
    glow_ += dt;
    const float s = 1.f + 0.04f * std::sin(glow_ * 7.f);
    localScale = {s, s, 1};
}
