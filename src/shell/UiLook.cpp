/*
 * Builds small groups of scene objects for the shell's widgets and sets their drawing order.
 * Backdrop() chooses between a sprite and a plain shape, MakeLevelBadge() nests a disc in a rim
 * and a number in the disc, and SetLayerOrder() numbers a tree by its depth. They keep nothing
 * between calls.
 */
#include "shell/UiLook.h"

#include <string>

#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/TextureLibrary.h"

platform::Object* UiLook::Backdrop(platform::Scene& scene, platform::Object* parent, std::string name,
                                   const std::string& art, platform::Vec2 size, platform::Color fallback,
                                   float radius) {
    // A scene without a texture library ends in the shape too, just like an empty or unknown art
    // name.
    if (!art.empty() && scene.Textures() && scene.Textures()->Exists(art)) {
        return scene.Create<platform::Sprite>(parent, std::move(name), art, size);
    }
    return scene.Create<platform::Shape>(parent, std::move(name), platform::Shape::Form::RoundedRect, size,
                                         fallback, radius);
}

void UiLook::SetLayerOrder(platform::Object& root, int order) {
    root.drawOrder = order;
    // Siblings share an order: a root at 10 gives its children 11 and theirs 12. Orders set
    // earlier inside the tree are overwritten.
    for (platform::Object* child : root.Children()) SetLayerOrder(*child, order + 1);
}

UiLook::LevelBadge UiLook::MakeLevelBadge(platform::Scene& scene, platform::Object* parent, int level,
                                          float diameter) {
    using platform::Color;
    auto* rim = scene.Create<platform::Shape>(parent, "level-badge", platform::Shape::Form::Circle,
                                              platform::Vec2{diameter, diameter}, Color::Rgb(0x1c2035));
    // A diameter of 100 gives a disc of 82, which leaves 9 of the rim on each side.
    const float inner = diameter * 0.82f;
    auto* disc = scene.Create<platform::Shape>(rim, "disc", platform::Shape::Form::Circle,
                                               platform::Vec2{inner, inner}, Color::Rgb(0xfff4d6));
    // As large as the disc holds: on a piece on the board it is still read
    // at the smallest text size the game allows.
    auto* number = scene.Create<platform::Label>(disc, "number", std::to_string(level), diameter * 0.66f,
                                                 Color::Rgb(0x1c2035));
    number->bold = true;
    return {rim, number};
}
