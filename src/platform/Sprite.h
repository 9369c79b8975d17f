#pragma once
// An object that shows a picture from the art folder, `size` local units wide
// and high, tinted by its colour.
#include <string>

#include "platform/Object.h"

namespace platform {

class Sprite : public Object {
  public:
    Sprite(std::string name, std::string art, Vec2 size, std::string kind = {})
        : Object(std::move(name), std::move(kind)), art(std::move(art)), size(size) {}

    std::string art;
    Vec2 size;
    bool flipX = false;

    void Draw(DrawContext& ctx) const override;
};

}  // namespace platform
