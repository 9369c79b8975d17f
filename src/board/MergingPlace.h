#pragma once
// One cell of the merge board. A cell holds at most one piece, and holds it
// by being its parent: its content is judged by its first child alone, so
// there is no content field that could drift from what the scene shows.
// The cell draws its own look, which is why it has no child of its own.
#include <string>

#include "platform/Sprite.h"

class Weapon;
class MilitaryCrate;

class MergingPlace : public platform::Sprite {
  public:
    static constexpr const char* KIND = "Place";
    static constexpr float SIZE = 1.1f;  // local units; cells stand 1.2 apart

    MergingPlace(std::string regularArt = "cell", std::string highlightedArt = "cell_highlight");

    std::string regular;
    std::string highlighted;
    // The cell draws itself.
    platform::Sprite* spriteRenderer = this;

    bool IsEmpty() const;
    Weapon* GetWeapon() const;
    MilitaryCrate* GetCrate() const;
    int GetPlaceIndex() const;
    void TogglePlaceHighlight(bool isHighlighted);
    bool IsHighlighted() const { return art == highlighted; }
    void CheckAutoOpenCrate();

    void Update(float dt) override;
    // A tap on the cell puts down the weapon picked up (tap to place).
    bool OnPress(const platform::PointerEvent&) override;
    void OnClick(const platform::PointerEvent&) override;

  private:
    float glow_ = 0;  // a slow pulse while highlighted
};
