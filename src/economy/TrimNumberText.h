#pragma once
// The short-number label every number display of the game uses: whatever is
// written into it is shown shortened once it reaches a thousand (1.5K, 2.5M,
// ... up to W for 1e18), with the suffix in bold. Text that is not a number
// is shown as it was set.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Label.h"

class TrimNumberText : public platform::Label {
  public:
    TrimNumberText(std::string name, float fontSize, platform::Color color = {},
                   platform::TextAlign align = platform::TextAlign::Center);

    // The text as last stored: the formatted form once a number was set.
    const std::string& GetText() const { return text; }
    // Stores the text, then shortens it when it reads as a number.
    void SetText(const std::string& value);
    // Shortens the current text in place.
    void UpdateText();

    // The shortened form of a text, or nothing when it does not read as a number.
    static std::optional<std::string> Shorten(std::string_view text);
    // Fixed-point text of v with `decimals` digits, halves rounded away from zero.
    static std::string FormatFixed(float v, int decimals);
};
