/*
 * Turns floats and doubles into text and back, with one template for each direction behind the
 * public methods. Writing deals with NaN and the infinities first, then formats the number and
 * raises the exponent letter to a capital. Reading takes the whole text or gives nothing.
 */
#include "store/PrefText.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/FloatChars.h"

namespace {

// With a precision the digits are rounded and trailing zeros dropped: at 7, 12345678 becomes
// "1.234568E+07" and 0.5 stays "0.5".
template <typename Float>
std::string FloatText(Float value, std::optional<int> precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
#ifdef __EMSCRIPTEN__
    std::string text =
        precision ? platform::FloatCharsGeneral(value, *precision) : platform::FloatChars(value);
#else
    // The longest text either call gives is about 24 characters, as in "-1.7976931348623157e+308",
    // so the result's error code is not consulted.
    char buffer[64];
    const auto result = precision ? std::to_chars(buffer, buffer + sizeof buffer, value,
                                                  std::chars_format::general, *precision)
                                  : std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
#endif
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

template <typename Float>
std::optional<Float> ParseFloatText(std::string_view text) {
    // from_chars reads "inf"/"infinity"/"nan" in any case, so the texts
    // written above come back without a special case.
#ifdef __EMSCRIPTEN__
    if constexpr (std::is_same_v<Float, float>) {
        return platform::ParseFloat(text);
    } else {
        return platform::ParseDouble(text);
    }
#else
    Float value{};
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Reading must stop exactly at the end, so "1.5x" is refused, as is a number out of range such
    // as "1e999".
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
#endif
}

}  // namespace

std::string PrefText::FloatToText(float value) {
    return FloatText(value, 7);
}

std::optional<float> PrefText::ParseFloat(std::string_view text) {
    return ParseFloatText<float>(text);
}

std::string PrefText::DoubleToText(double value) {
    return FloatText(value, std::nullopt);
}

std::optional<double> PrefText::ParseDouble(std::string_view text) {
    return ParseFloatText<double>(text);
}
