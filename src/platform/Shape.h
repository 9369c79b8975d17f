#pragma once
// A flat shape: rectangle, rounded rectangle or circle, `size` local units.
#include "platform/Object.h"

namespace platform {

class Shape : public Object {
  public:
    enum class Form { Rect, RoundedRect, Circle };
    Shape(std::string name, Form form, Vec2 size, Color fill, float radius = 0)
        : Object(std::move(name)), form(form), size(size), radius(radius) {
        color = fill;
    }

    Form form;
    Vec2 size;
    float radius;  // corner radius of a rounded rectangle, local units

    void Draw(DrawContext& ctx) const override;
};

}  // namespace platform
