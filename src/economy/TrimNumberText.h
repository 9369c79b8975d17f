#pragma once
// The short-number label every number display of the game uses: whatever is
// written into it is shown shortened once it reaches a thousand, in the
// player's notation: suffixes (1.5K, 2.5M, ... up to W for 1e18, and from
// 1000W on the scientific form), scientific (1.23e45) or engineering (123e42),
// with the suffix or exponent in bold. Text that is not a number is shown as
// it was set. A change of notation rewrites every number on screen.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Label.h"
#include "store/PlayerSettings.h"

class TrimNumberText : public platform::Label {
  public:
    using Notation = Dravik::PlayerSettings::Notation;

    TrimNumberText(std::string name, float fontSize, platform::Color color = {},
                   platform::TextAlign align = platform::TextAlign::Center);
    ~TrimNumberText() override;
    TrimNumberText(const TrimNumberText&) = delete;
    TrimNumberText& operator=(const TrimNumberText&) = delete;

    // The notation every number is written in (the player's setting, read at start).
    static Notation GetNotation() { return notation_; }
    // Switches the notation and rewrites every number shown.
    static void SetNotation(Notation notation);

    // The text as last stored: the formatted form once a number was set.
    const std::string& GetText() const { return text; }
    // Stores the text, then shortens it when it reads as a number.
    void SetText(const std::string& value);
    // Shortens the current text in place.
    void UpdateText();

    // The shortened form of a text, or nothing when it does not read as a number.
    static std::optional<std::string> Shorten(std::string_view text);
    static std::optional<std::string> Shorten(std::string_view text, Notation notation);
    // The shortened form of a number.
    static std::string Format(float value, Notation notation);
    // Fixed-point text of v with `decimals` digits, halves rounded away from zero.
    static std::string FormatFixed(float v, int decimals);

  private:
    static inline Notation notation_ = Notation::Suffix;
    std::optional<float> number_;  // the number behind the text, while the text shows it
    std::string shown_;            // the text as this label last formatted it
};
