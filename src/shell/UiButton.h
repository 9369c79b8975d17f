#pragma once
// A clickable UI element: a hit area with a picture (or a rounded shape when
// the art is missing), an optional icon and an optional caption. A press takes
// the pointer; releasing over the same button clicks it. It makes no sound of
// its own: MyButton adds the click, tab strips and dialogs play theirs.
#include <string>

#include "platform/Math.h"
#include "platform/Multicast.h"
#include "platform/Object.h"
#include "shell/UiLook.h"

namespace platform {
class Label;
class Sprite;
}  // namespace platform

class UiButton : public platform::Object {
  public:
    struct Look {
        std::string art = "button_green";  // the background picture; empty: a rounded shape
        std::string icon;                  // empty: none
        std::string text;                  // empty: none
        float fontSize = UiLook::BUTTON_TEXT_SIZE;
        platform::Color fill = platform::Color::Rgb(UiLook::BUTTON_FILL);  // the shape's colour without art

        static Look Of(std::string art, std::string icon = {}, std::string text = {}) {
            Look look;
            look.art = std::move(art);
            look.icon = std::move(icon);
            look.text = std::move(text);
            return look;
        }
        // An icon on a flat rounded square of `fill` (the button art is wide,
        // so square buttons do without it).
        static Look IconOnly(std::string icon, platform::Color fill) {
            Look look = Of("", std::move(icon));
            look.fill = fill;
            return look;
        }
    };

    UiButton(std::string name, platform::Vec2 size, Look look);
    UiButton(std::string name, platform::Vec2 size) : UiButton(std::move(name), size, Look{}) {}

    // The game's listeners, called after the button's own OnButtonClick().
    Multicast<> onClick;

    platform::Vec2 size;
    platform::Object* image = nullptr;  // the background (a Sprite, or a Shape without the art)
    platform::Sprite* icon = nullptr;
    platform::Label* label = nullptr;

    // A press and release on the button, or a click asked for by code.
    void Click();
    // What this kind of button does on a click; nothing in the base.
    virtual void OnButtonClick() {}

    // The background picture (tab strips swap it); does nothing over a shape.
    void SetArt(const std::string& art);
    void SetIcon(const std::string& art);
    void SetText(const std::string& text);
    // The look of a button that cannot do its work now (its price is out of
    // reach): greyed and faded. It still takes the tap, which says why.
    void SetDimmed(bool dimmed);
    bool IsDimmed() const { return dimmed_; }

    void OnCreated() override;
    bool OnPress(const platform::PointerEvent&) override { return true; }
    void OnClick(const platform::PointerEvent&) override { Click(); }

  protected:
    const Look& GetLook() const { return look_; }

  private:
    void Layout();
    Look look_;
    bool dimmed_ = false;
};
