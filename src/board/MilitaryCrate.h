#pragma once
// A closed crate standing in a merge cell; it opens into a weapon of a fixed
// level when tapped, or by itself a few seconds after the shop closes or the
// board is restored. It is how the game hands out weapons it does not sell at
// the buy button.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace platform {
class Sprite;
}  // namespace platform
class MergingPlace;

class MilitaryCrate : public platform::Object {
  public:
    static constexpr const char* KIND = "Crate";
    static constexpr float AUTO_OPEN_DELAY = 3.0f;
    static constexpr float OPEN_DELAY = 0.5f;
    static constexpr float SIZE = 1.0f;  // local units inside the cell

    MilitaryCrate();

    platform::Sprite* spriteRenderer = nullptr;
    // The looks from the lowest weapon levels to the highest.
    std::vector<std::string> crateSprites{"crate_1", "crate_2", "crate_3", "crate_4"};
    MergingPlace* mergePlace = nullptr;
    int weaponIndex = 0;
    bool opened = false;

    void OnCreated() override;
    bool OnPress(const platform::PointerEvent& event) override;
    void OnClick(const platform::PointerEvent& event) override;

    void SetUpCrate(int index, MergingPlace* place);
    void StartAutoOpen();
    void OpenCrate();

    // The look for a weapon index, with `levels` weapon levels and `looks` looks.
    static int LookFor(int weaponIndex, int looks, int levels);
    int Id() const { return id_; }
    nlohmann::json Describe() const;

  private:
    // The opening steps shared by the tap and the automatic opening.
    void TryOpen();
    // The "open" animation trigger: the lid pops and the crate shakes.
    void PlayOpen();

    int id_;
};
