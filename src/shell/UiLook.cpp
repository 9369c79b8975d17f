#include "shell/UiLook.h"

#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/TextureLibrary.h"

platform::Object* UiLook::Backdrop(platform::Scene& scene, platform::Object* parent, std::string name,
                                   const std::string& art, platform::Vec2 size, platform::Color fallback,
                                   float radius) {
    if (!art.empty() && scene.Textures() && scene.Textures()->Exists(art)) {
        return scene.Create<platform::Sprite>(parent, std::move(name), art, size);
    }
    return scene.Create<platform::Shape>(parent, std::move(name), platform::Shape::Form::RoundedRect, size,
                                         fallback, radius);
}

void UiLook::SetLayerOrder(platform::Object& root, int order) {
    root.drawOrder = order;
    for (platform::Object* child : root.Children()) SetLayerOrder(*child, order + 1);
}
