#pragma once
// The real home scene with a few board helpers: put pieces on cells, read a
// cell's piece from the state dump, and hold a drag half way so a test can
// look at the board while the weapon is still in the player's hand.
#include <string>
#include <vector>

#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "board/Weapon.h"
#include "common/HomeFixture.h"
#include "economy/CurrencyController.h"
#include "home/HomeController.h"
#include "platform/Camera.h"
#include "shell/Haptics.h"
#include "shell/Sound.h"
#include "shell/SoundBank.h"
#include "shell/Toast.h"

class BoardFixture : public HomeFixture {
  protected:
    HomeController& Home() { return *HomeController::instance; }
    MergingManager& Grid() { return *Home().mergingManager; }
    MergingPlace& Cell(int i) { return *Grid().GetPlace(i); }

    Weapon* Put(int weaponIndex, int cell) {
        return Home().SpawnAWeapon(weaponIndex, &Cell(cell), false, -1, nullptr);
    }
    // The piece on cell i as the dump shows it (null when empty).
    nlohmann::json Piece(int i) { return Dump()["cells"][static_cast<size_t>(i)]["piece"]; }
    float Coins() { return CurrencyController::GetBalance(CurrencyController::COIN); }

    platform::Vec2 CanvasOf(const platform::Object& o) {
        return platform::Camera::ToCanvas(o.GetLayer(), o.WorldPosition());
    }
    void Input(platform::InputEvent::Kind kind, platform::Vec2 at) {
        GetApp().HeadlessInput()->Push({kind, at});
        GetApp().Step(App::FRAME);
    }
    // Presses on `from` and moves to `to` without letting go.
    void Hold(platform::Vec2 from, platform::Vec2 to) {
        Input(platform::InputEvent::Kind::PointerDown, from);
        for (int i = 1; i <= 8; ++i)
            Input(platform::InputEvent::Kind::PointerMove, from + (to - from) * (i / 8.f));
    }
    void Let(platform::Vec2 at) { Input(platform::InputEvent::Kind::PointerUp, at); }

    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        if (Toast::instance) {
            for (const auto& shown : Toast::instance->History()) out.push_back(shown.text);
        }
        return out;
    }
};
