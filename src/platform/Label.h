#pragma once
// One line of text. Runs between <b> and </b> are drawn bold (the short
// number labels mark their suffix that way); any other markup is shown as is.
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Object.h"

namespace platform {

class Label : public Object {
  public:
    Label(std::string name, std::string text, float fontSize, Color color = {},
          TextAlign align = TextAlign::Center)
        : Object(std::move(name)), text(std::move(text)), fontSize(fontSize), align(align) {
        this->color = color;
    }

    std::string text;
    float fontSize;  // local units
    // Every label's text is drawn this much larger (the player's text size).
    static inline float textScale = 1.f;
    TextAlign align;
    bool bold = false;

    struct Run {
        std::string text;
        bool bold;
    };
    // The text split into plain and bold runs.
    static std::vector<Run> Runs(const std::string& text, bool bold);
    // The text with its markup taken out.
    static std::string PlainText(const std::string& text);
    // Laid-out width in canvas pixels of the text at this label's size.
    float PreferredWidth(Renderer& renderer) const;

    void Draw(DrawContext& ctx) const override;
};

}  // namespace platform
