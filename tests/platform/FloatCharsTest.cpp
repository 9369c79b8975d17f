// The web build's float texts against the standard library's, which the
// desktop uses: every value and text must come out the same.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/FloatChars.h"

using platform::FloatChars;
using platform::FloatForm;

namespace {

template <typename Float>
std::string Native(Float value, FloatForm form) {
    // The longest text comes from the smallest double in fixed form: "0.", 323 zeros and one
    // digit, 326 characters in all.
    char buffer[512];
    const auto r = form == FloatForm::Fixed
                       ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                       : std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no closing zero, so the text ends where r.ptr points.
    return std::string(buffer, r.ptr);
}

template <typename Float>
std::optional<Float> NativeParse(const std::string& text) {
    Float value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so "12abc"
    // would pass as 12 without the check that the end was reached. Values out of range, such as
    // 1e400, come back through ec.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

template <typename Float>
std::vector<Float> Values() {
    using L = std::numeric_limits<Float>;
    // The float constants stay floats when Float is double: 0.1f widens to 0.10000000149011612,
    // which gives the double run long digit strings. The limits at the end are those of the type
    // itself.
    std::vector<Float> values = {
        0,     -0.0f,     1,           -1,       0.1f,        0.5f,     1.05f,           2.5f,        100,
        1e6f,  1234567,   1e15f,       1e16f,    1e17f,       1e21f,    1e22f,           123.456f,    1e-4f,
        1e-5f, 0.001234f, 3.14159265f, L::max(), L::lowest(), L::min(), L::denorm_min(), L::epsilon()};
    // The fixed seed gives the same values on each run, so a mismatch can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 3000; ++i) {
        // Every exponent, and plain amounts of coins.
        values.push_back(
            static_cast<Float>(std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(random),
                                          std::uniform_int_distribution<int>(-60, 120)(random))));
        values.push_back(static_cast<Float>(std::uniform_int_distribution<long long>(0, 1LL << 40)(random)) /
                         static_cast<Float>(std::uniform_int_distribution<int>(1, 1000)(random)));
    }
    return values;
}

template <typename Float>
void SameTexts() {
    for (const Float v : Values<Float>()) {
        for (const FloatForm form : {FloatForm::Shortest, FloatForm::Fixed}) {
            // Beyond 1e30 only the shortest form is compared; this leaves out the type's largest
            // and lowest values in fixed form.
            if (form == FloatForm::Fixed && std::fabs(v) > 1e30) continue;
            const std::string ours = FloatChars(v, form);
            ASSERT_EQ(ours, Native(v, form)) << "value " << static_cast<double>(v);
            ASSERT_EQ(platform::FloatChars(v, form), ours);
        }
    }
}

}  // namespace

TEST(FloatChars, FloatsAndDoublesPrintAsToChars) {
    // A failed assert leaves only the SameTexts call it is in, so the doubles are still compared
    // after a float mismatch.
    SameTexts<float>();
    SameTexts<double>();
}

TEST(FloatChars, GeneralWithPrecisionPrintsAsToChars) {
    for (const double v : Values<double>()) {
        // 9 significant digits are enough to tell any two floats apart and 17 any two doubles; 1
        // and 6 force real rounding.
        for (const int precision : {1, 6, 9, 17}) {
            char buffer[128];
            const auto r =
                std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, precision);
            ASSERT_EQ(platform::FloatCharsGeneral(v, precision), std::string(buffer, r.ptr)) << v;
        }
    }
}

TEST(FloatChars, EveryPrintedValueReadsBack) {
    // An empty optional is unequal to any value, so a text that is refused fails here as well.
    // Zeros compare equal whatever their sign, so a lost minus on -0 would not show.
    for (const double v : Values<double>()) ASSERT_EQ(platform::ParseDouble(FloatChars(v)), v);
    for (const float v : Values<float>()) ASSERT_EQ(platform::ParseFloat(FloatChars(v)), v);
}

TEST(FloatChars, ParsesWhatFromCharsParsesAndRefusesTheRest) {
    const std::vector<std::string> texts = {
        "0",
        "-0",
        "1",
        "-1.5",
        "1e3",
        "1E3",
        "1e+3",
        "1e-3",
        ".5",
        "5.",
        "-.5",
        "1.25e-310",
        "1e400",
        "-1e400",
        "1e-400",
        "inf",
        "-Infinity",
        "INF",
        "nan",
        "NaN",
        "-nan",
        "nan(123)",
        "infin",
        "",
        " 1",
        "1 ",
        "+1",
        "1e",
        "1e+",
        "e5",
        ".",
        "-",
        "0x10",
        "1,5",
        "12abc",
        "--1",
        "1.2.3",
        "nan(",
        "Infinityx",
        "00012",
        "3.4028235e38",
        "3.5e38",
        "123456789012345678901234567890",
    };
    // The table holds no expected results: the standard library decides which texts are numbers,
    // and the parser has to agree with it on acceptance and on value.
    for (const std::string& text : texts) {
        const auto ours = platform::ParseDouble(text);
        const auto native = NativeParse<double>(text);
        ASSERT_EQ(ours.has_value(), native.has_value()) << "\"" << text << "\"";
        // NaN is unequal even to itself, so for it only the acceptance is compared.
        if (ours && !std::isnan(*ours)) {
            EXPECT_EQ(*ours, *native) << text;
        }
        // The same texts are read again as floats because the limits differ: 3.5e38 is an ordinary
        // double but lies above the largest float, 3.4028235e38.
        const auto oursF = platform::ParseFloat(text);
        const auto nativeF = NativeParse<float>(text);
        ASSERT_EQ(oursF.has_value(), nativeF.has_value()) << "\"" << text << "\" as a float";
        if (oursF && !std::isnan(*oursF)) {
            EXPECT_EQ(*oursF, *nativeF) << text;
        }
    }
}
