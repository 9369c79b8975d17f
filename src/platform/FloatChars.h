#pragma once
// Float and double texts with the rules of std::to_chars / std::from_chars,
// for standard libraries that lack the floating-point forms (libc++ 14, which
// the web build uses). Built from the C library's correctly rounded printf and
// strtod; the tests hold them to the native forms.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class FloatForm { Shortest, Fixed };

// std::to_chars(value) (Shortest) or std::to_chars(value, chars_format::fixed)
// without a precision (Fixed): the fewest digits that read back exactly.
std::string FloatChars(double value, FloatForm form = FloatForm::Shortest);
std::string FloatChars(float value, FloatForm form = FloatForm::Shortest);
// std::to_chars(value, chars_format::general, precision): printf's %.*g.
std::string FloatCharsGeneral(double value, int precision);

// std::from_chars(text, value, chars_format::general) over the whole text:
// no leading space or '+', no hex; "inf", "infinity", "nan" and "nan(...)"
// in any case; out of range is no value.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

}  // namespace platform
