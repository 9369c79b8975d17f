#pragma once
// A panel of the home screen (shop, career, ruby offer, level bonus, offline
// earnings): a dimmed full-canvas backdrop that takes every touch meant for
// what lies beneath, a card with a title, and its controls. The game
// controller switches these panels on and off; they are not the shell's
// stacked dialogs. While one is active the board and the sockets ignore the
// player (HomeController::IsDialogShowed).
//
// The back key is tested every frame while the panel is shown; each panel
// says what it does (most close, the two paying panels claim).
#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"
#include "shell/UiButton.h"

namespace platform {
class Label;
}  // namespace platform
class MyButton;

class HomePanel : public platform::Object {
  public:
    static constexpr int DRAW_ORDER = 150;
    static constexpr float TITLE_SIZE = 72;
    static constexpr float TEXT_SIZE = 44;
    static constexpr unsigned GOLD = 0xffe27a;  // the title, on the card's band

    // Colours for text on the panel: dark on the light inside of a card,
    // light on the dark full-screen pages.
    unsigned TextColor() const { return FullScreen() ? 0xffffff : 0x1f2a3d; }
    unsigned MutedColor() const { return FullScreen() ? 0xb8c4d8 : 0x5d6b82; }
    unsigned AccentColor() const { return FullScreen() ? 0xffe27a : 0xc26a00; }

    HomePanel(std::string name, platform::Vec2 cardSize, std::string title, int layerOrder = DRAW_ORDER);

    platform::Object* card = nullptr;
    platform::Label* titleLabel = nullptr;

    // Builds the backdrop, the card and the title, then the panel's own
    // content (Build), and puts the whole panel in its draw layer.
    void OnCreated() override;
    // A small pop of the card each time the panel is switched on.
    void OnEnable() override;
    void Update(float dt) override;
    bool OnPress(const platform::PointerEvent&) override { return true; }
    bool OnWheel(const platform::PointerEvent&, float) override { return true; }

    // A button on the card whose click runs `action` after the click sound.
    MyButton* AddButton(platform::Object* parent, std::string name, platform::Vec2 size, UiButton::Look look,
                        platform::Vec3 position, std::function<void()> action);
    // The round close button in the card's top-right corner. It makes no
    // click of its own: every close operation plays it.
    UiButton* AddCloseButton(std::function<void()> action);
    platform::Label* AddLabel(platform::Object* parent, std::string name, std::string text, float size,
                              platform::Vec3 position, unsigned rgb);
    // Puts objects added after creation into the panel's draw layer.
    void Relayer();
    // Switches the panel off with the click and the tap of every close (for
    // the pages that close themselves rather than through the controller).
    void CloseSelf();

    platform::Vec2 CardSize() const { return cardSize_; }
    // A card as large as the canvas is a page of its own (the shop, the career).
    bool FullScreen() const;
    int LayerOrder() const { return layerOrder_; }

  protected:
    // The panel's own content, added under `card` (local units are canvas pixels).
    virtual void Build() {}
    // The back key while the panel is shown.
    virtual void OnBackKey() {}

  private:
    platform::Vec2 cardSize_;
    std::string title_;
    int layerOrder_;
};
