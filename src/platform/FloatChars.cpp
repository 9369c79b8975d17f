/*
 * Turns floating-point numbers into their shortest exact text and back using the C library. For
 * output, Chars deals with NaN, infinity and zero, gets digits and exponent from ShortestDigits,
 * and lays them out with Fixed or Scientific. For input, Parse lets Grammar judge the whole text
 * before strtod or strtof converts it. The reader passed to the templates decides which type the
 * digits must round-trip through.
 */
#include "platform/FloatChars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// The shortest digits that read back as `value` (through `Read`), and the
// decimal exponent of the first: value = d.ddd x 10^exp.
template <typename Float, typename Read>
void ShortestDigits(Float value, Read read, std::string& digits, int& exp) {
    char buffer[64];
    // Precision counts the digits after the first, so this tries 1 to 17 significant digits, and
    // 17 are enough for any double. Reading back as the right type matters: 0.1f stops at "1e-01",
    // though as a double it would need many more digits.
    for (int precision = 0; precision < 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(value));
        if (read(buffer) == value) break;
    }
    const std::string text = buffer;
    const size_t e = text.find('e');
    digits.clear();
    for (size_t i = 0; i < e; ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) digits.push_back(text[i]);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    exp = std::atoi(text.c_str() + e + 1);
}

// `magnitude` is the value itself, without its sign.
std::string Fixed(double magnitude, const std::string& digits, int exp) {
    const size_t n = digits.size();
    std::string text;
    if (exp < 0) {
        // Digits "15" with exponent -3 get two zeros after the point: "0.0015".
        text.append("0.").append(static_cast<size_t>(-exp - 1), '0').append(digits);
    } else if (n <= static_cast<size_t>(exp) + 1) {
        // A whole number: its exact digits are as short as the padded ones
        // and closer, which is what to_chars prints.
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
        text = buffer;
    } else {
        // The point falls inside the digits: "12345" with exponent 2 becomes "123.45".
        text.append(digits, 0, static_cast<size_t>(exp) + 1)
            .append(".")
            .append(digits, static_cast<size_t>(exp) + 1);
    }
    return text;
}

std::string Scientific(const std::string& digits, int exp) {
    std::string text(1, digits[0]);
    if (digits.size() > 1) text.append(".").append(digits, 1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    return text + e;
}

template <typename Float, typename Read>
std::string Chars(Float value, FloatForm form, Read read) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // signbit rather than a comparison with zero, so that negative zero prints as "-0".
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";
    std::string digits;
    int exp = 0;
    ShortestDigits(std::fabs(value), read, digits, exp);
    const std::string fixed = Fixed(std::fabs(static_cast<double>(value)), digits, exp);
    if (form == FloatForm::Fixed) return sign + fixed;
    const std::string scientific = Scientific(digits, exp);
    // Fixed wins a tie: 10000 and 1e+04 are both five characters, so 10000 is printed, while
    // 100000 loses to 1e+05.
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

// Whether `text` is, in whole, one number of from_chars' general form.
bool Grammar(std::string_view t) {
    // strtod would accept leading spaces, a plus sign, hex and trailing text, so the shape is
    // settled here first.
    size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    std::string rest;
    for (size_t k = i; k < t.size(); ++k)
        rest.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(t[k]))));
    if (rest == "inf" || rest == "infinity" || rest == "nan") return true;
    if (rest.size() > 5 && rest.compare(0, 4, "nan(") == 0 && rest.back() == ')') {
        for (size_t k = 4; k + 1 < rest.size(); ++k) {
            if (!std::isalnum(static_cast<unsigned char>(rest[k])) && rest[k] != '_') return false;
        }
        return true;
    }
    size_t digits = 0;
    auto run = [&] {
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    };
    run();
    if (i < t.size() && t[i] == '.') ++i, run();
    // Digits on both sides of the point count together: ".5" and "5." pass, a lone "." does not.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        const size_t before = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
        // An exponent needs a digit: "1e" and "1e+" are refused, where strtod would read 1 and
        // stop at the letter.
        if (i == before) return false;
    }
    return i == t.size();
}

template <typename Float, typename Read>
std::optional<Float> Parse(std::string_view text, Read read) {
    if (!Grammar(text)) return std::nullopt;
    // A string_view need not end in a NUL, which strtod and strtof rely on.
    const std::string copy(text);
    errno = 0;
    const Float value = read(copy.c_str());
    // ERANGE may also be set for a subnormal result, which is still a usable value. Just overflow
    // to infinity (1e400) and underflow to zero (1e-400) are refused; the text "inf" raises no
    // error and passes.
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;
    return value;
}

double ReadDouble(const char* s) {
    return std::strtod(s, nullptr);
}
float ReadFloat(const char* s) {
    // strtof rounds once, straight to float; narrowing strtod's result would round twice and could
    // land on a neighbouring value.
    return std::strtof(s, nullptr);
}

}  // namespace

std::string FloatChars(double value, FloatForm form) {
    return Chars(value, form, ReadDouble);
}
std::string FloatChars(float value, FloatForm form) {
    return Chars(value, form, ReadFloat);
}

std::string FloatCharsGeneral(double value, int precision) {
    // Spelled out here because C libraries may print NaN differently, for instance with a payload
    // in brackets.
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    return buffer;
}

std::optional<double> ParseDouble(std::string_view text) {
    return Parse<double>(text, ReadDouble);
}
std::optional<float> ParseFloat(std::string_view text) {
    return Parse<float>(text, ReadFloat);
}

}  // namespace platform
