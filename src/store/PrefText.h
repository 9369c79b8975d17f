#pragma once
// The text forms of the stored numbers, independent of the C locale. Floats:
// at most 7 significant digits, exponent form (with sign and at least two
// digits) from 10 million up or below 0.0001. Doubles: the shortest text that
// reads back to the same double (plain digits unless the exponent form is
// shorter). NaN and the infinities are written as "NaN", "Infinity" and
// "-Infinity".
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

class PrefText {
  public:
    PrefText() = delete;

    static std::string FloatToText(float value);
    static std::optional<float> ParseFloat(std::string_view text);
    static std::string DoubleToText(double value);
    static std::optional<double> ParseDouble(std::string_view text);

    // The whole text as a decimal integer, nothing before or after it.
    template <typename Int>
    static std::optional<Int> ParseInteger(std::string_view text) {
        Int value{};
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
        return value;
    }
};
