#pragma once
// The reveal of a weapon level reached for the first time: the two merged
// weapons slide together, flash, and the locked silhouette of the next level
// turns into the new weapon ("Vortelle"). A full-screen panel on the UI layer
// that swallows every touch below it while it is open.
#include <string>

#include "platform/Object.h"

namespace platform {
class Label;
class Sprite;
}  // namespace platform

class MergeWeapon : public platform::Object {
  public:
    static constexpr const char* REVEAL_STATE = "Vortelle";
    static constexpr float IMAGE_SIZE = 300.f;  // canvas pixels
    static constexpr float CENTER_SIZE = 440.f;
    static constexpr int DRAW_ORDER = 200;

    MergeWeapon() : Object("reveal") {}

    platform::Sprite* left = nullptr;
    platform::Sprite* right = nullptr;
    platform::Sprite* center = nullptr;
    platform::Sprite* hide = nullptr;
    // The animation state last played ("" before the first reveal).
    std::string anim;

    // Builds the panel's own pictures; the close control is added by the scene.
    void OnCreated() override;
    void Update(float dt) override;
    // Swallows the pointer so nothing under the panel is touched.
    bool OnPress(const platform::PointerEvent&) override { return true; }

    // Fills and animates the dialog for the merged weapon index.
    void ShowMergeWeapon(int fromIndex);

  private:
    void PlayVortelle();

    platform::Object* glow_ = nullptr;
    platform::Sprite* flash_ = nullptr;
    platform::Label* title_ = nullptr;
    platform::Label* levelText_ = nullptr;
};
