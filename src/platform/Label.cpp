/*
 * Splits a label's text at its bold tags into runs, then measures or draws those runs side by side
 * on one line. Runs does the parsing for PlainText, PreferredWidth and Draw, so all three agree on
 * what is markup and what is shown.
 */
#include "platform/Label.h"

#include <cmath>

#include "platform/DrawContext.h"

namespace platform {

// Tags do not nest: a closing tag returns to the weight passed in, so in a bold label it changes
// nothing. Empty runs are dropped, and empty text gives no runs.
std::vector<Label::Run> Label::Runs(const std::string& text, bool bold) {
    std::vector<Run> runs;
    std::string current;
    bool isBold = bold;
    for (size_t i = 0; i < text.size();) {
        const bool open = text.compare(i, 3, "<b>") == 0;
        const bool close = text.compare(i, 4, "</b>") == 0;
        if (open || close) {
            if (!current.empty()) runs.push_back({current, isBold});
            current.clear();
            isBold = open || bold;
            i += open ? 3 : 4;
        } else {
            current += text[i++];
        }
    }
    if (!current.empty()) runs.push_back({current, isBold});
    return runs;
}

std::string Label::PlainText(const std::string& text) {
    std::string out;
    for (const Run& r : Runs(text, false)) out += r.text;
    return out;
}

float Label::PreferredWidth(Renderer& renderer) const {
    float w = 0;
    for (const Run& r : Runs(text, bold))
        w += renderer.MeasureText(r.text, {fontSize * textScale, r.bold, align}).x;
    return w;
}

void Label::Draw(DrawContext& ctx) const {
    if (text.empty()) return;
    // The absolute value keeps the size positive under a mirrored scale.
    const float size = fontSize * textScale * std::abs(ctx.pixelsPerLocalUnit.y);
    if (size < 1) return;
    const auto runs = Runs(text, bold);
    std::vector<float> widths;
    float total = 0;
    for (const Run& r : runs) {
        widths.push_back(ctx.renderer.MeasureText(r.text, {size, r.bold, TextAlign::Left}).x);
        total += widths.back();
    }
    // The start depends on the total, so every run is measured before any is drawn. Centred on
    // 500, widths 60 and 20 start at 460 and 520.
    float x = align == TextAlign::Left    ? ctx.centre.x
              : align == TextAlign::Right ? ctx.centre.x - total
                                          : ctx.centre.x - total / 2;
    const Color c = ctx.Tint(color);
    for (size_t i = 0; i < runs.size(); ++i) {
        ctx.renderer.DrawText(runs[i].text, {x, ctx.centre.y}, {size, runs[i].bold, TextAlign::Left}, c);
        x += widths[i];
    }
}

}  // namespace platform
