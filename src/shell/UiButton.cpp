/*
 * Builds a button from child objects: a backdrop made in OnCreated(), and an icon and a caption
 * made the first time each is set. look_ remembers what was asked for, and the setters update it
 * together with the child. Changes of icon or text end in Layout(), which places both by what is
 * present.
 */
#include "shell/UiButton.h"

#include <algorithm>

#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

UiButton::UiButton(std::string name, platform::Vec2 size, Look look)
    : Object(std::move(name), "Button"), size(size), look_(std::move(look)) {
    hitSize = size;
}

void UiButton::OnCreated() {
    auto& scene = GetScene();
    image =
        UiLook::Backdrop(scene, this, "image", look_.art, size, look_.fill, std::min(size.x, size.y) * 0.3f);
    if (!look_.icon.empty()) SetIcon(look_.icon);
    if (!look_.text.empty()) SetText(look_.text);
}

void UiButton::Click() {
    OnButtonClick();
    onClick.Raise();
}

void UiButton::SetDimmed(bool dimmed) {
    dimmed_ = dimmed;
    color.a = dimmed ? 0.55f : 1.f;
    if (image) {
        const float grey = dimmed ? 0.6f : 1.f;
        // The picture keeps its own alpha; the fade is set on the button's color above.
        image->color = {grey, grey, grey, image->color.a};
    }
}

void UiButton::SetArt(const std::string& art) {
    look_.art = art;
    // The cast gives null for a shape and also before OnCreated(), which later builds the backdrop
    // from look_.art.
    if (auto* sprite = dynamic_cast<platform::Sprite*>(image)) sprite->art = art;
}

void UiButton::SetIcon(const std::string& art) {
    look_.icon = art;
    if (!icon) {
        icon = GetScene().Create<platform::Sprite>(this, "icon", art, platform::Vec2{});
        icon->drawOrder = drawOrder + 1;
    }
    icon->art = art;
    Layout();
}

void UiButton::SetText(const std::string& text) {
    look_.text = text;
    if (!label) {
        label = GetScene().Create<platform::Label>(this, "label", text, look_.fontSize,
                                                   platform::Color::Rgb(UiLook::BUTTON_TEXT));
        label->bold = true;
        label->drawOrder = drawOrder + 1;
    }
    label->text = text;
    Layout();
}

void UiButton::Layout() {
    // An icon alone sits in the middle; with a caption it moves to the left end.
    const float side = std::min(size.x, size.y) * 0.72f;
    // An empty caption counts as none. For a 300 x 100 button with both, side is 72, the icon's
    // centre goes to -150 + 50 = -100 and the caption moves right by 36.
    const bool both = icon && label && !label->text.empty();
    if (icon) {
        icon->size = {side, side};
        icon->localPosition = {both ? -size.x / 2 + size.y / 2 : 0, 0, 0};
    }
    if (label) label->localPosition = {both ? side / 2 : 0, 0, 0};
}
