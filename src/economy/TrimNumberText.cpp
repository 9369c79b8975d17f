#include "economy/TrimNumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/FloatChars.h"
#include "store/CPrefStore.h"

namespace {

struct Band {
    float from;
    const char* suffix;
};
constexpr std::array<Band, 6> BANDS = {{
    {1e18f, "<b>W</b>"},
    {1e15f, "<b>Q</b>"},
    {1e12f, "<b>T</b>"},
    {1e9f, "<b>B</b>"},
    {1e6f, "<b>M</b>"},
    {1e3f, "<b>K</b>"},
}};
constexpr const char* PLAIN_SUFFIX = "<b></b>";
// Past this the suffixes would need four digits before the W.
constexpr float SUFFIX_END = 1e21f;

// Every label alive, so a change of notation reaches the whole screen.
std::vector<TrimNumberText*>& Live() {
    static std::vector<TrimNumberText*> live;
    return live;
}

// mantissa x 10^exponent with `step` dividing the exponent (1: scientific,
// 3: engineering) and three significant digits.
std::string WithExponent(float v, int step) {
    int exponent = static_cast<int>(std::floor(std::log10(static_cast<double>(v))));
    exponent -= ((exponent % step) + step) % step;
    for (;;) {
        const double mantissa = static_cast<double>(v) / std::pow(10.0, exponent);
        const int decimals = mantissa < 10 ? 2 : (mantissa < 100 ? 1 : 0);
        std::string text = TrimNumberText::FormatFixed(static_cast<float>(mantissa), decimals);
        // Rounding can carry into the next power (9.996 -> 10.00): write it there.
        const size_t wholeDigits = std::min(text.find('.'), text.size());
        const size_t allowed = static_cast<size_t>(step == 1 ? 1 : 3);
        if (wholeDigits > allowed) {
            exponent += step;
            continue;
        }
        return text + "<b>e" + std::to_string(exponent) + "</b>";
    }
}

std::string_view Trim(std::string_view s) {
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Adds one to the decimal digit string at position `at` and carries leftwards;
// returns true when the carry ran off the front (999 -> 1000).
bool CarryUp(std::string& digits, int at) {
    for (int i = at; i >= 0; --i) {
        if (digits[static_cast<size_t>(i)] == '9') {
            digits[static_cast<size_t>(i)] = '0';
        } else {
            ++digits[static_cast<size_t>(i)];
            return false;
        }
    }
    return true;
}

}  // namespace

TrimNumberText::TrimNumberText(std::string name, float fontSize, platform::Color color,
                               platform::TextAlign align)
    : Label(std::move(name), "", fontSize, color, align) {
    Live().push_back(this);
}

TrimNumberText::~TrimNumberText() {
    std::erase(Live(), this);
}

void TrimNumberText::SetNotation(Notation notation) {
    if (notation == notation_) return;
    notation_ = notation;
    for (TrimNumberText* label : Live()) {
        // Only what still shows the number this label wrote is rewritten.
        if (label->number_ && label->text == label->shown_) {
            label->text = Format(*label->number_, notation);
            label->shown_ = label->text;
        }
    }
}

void TrimNumberText::SetText(const std::string& value) {
    text = value;
    UpdateText();
}

void TrimNumberText::UpdateText() {
    // A formatted text ends in markup, so it never reads as a number again.
    const auto parsed = CPrefStore::ParseFloat(Trim(text));
    if (!parsed || !std::isfinite(*parsed)) return;
    number_ = *parsed;
    text = Format(*parsed, notation_);
    shown_ = text;
}

std::optional<std::string> TrimNumberText::Shorten(std::string_view raw) {
    return Shorten(raw, notation_);
}

std::optional<std::string> TrimNumberText::Shorten(std::string_view raw, Notation notation) {
    const auto parsed = CPrefStore::ParseFloat(Trim(raw));
    if (!parsed || !std::isfinite(*parsed)) return std::nullopt;
    return Format(*parsed, notation);
}

std::string TrimNumberText::Format(float v, Notation notation) {
    if (!std::isfinite(v) || v < 1e3f) return FormatFixed(v, 0) + PLAIN_SUFFIX;
    if (notation == Notation::Scientific) return WithExponent(v, 1);
    if (notation == Notation::Engineering) return WithExponent(v, 3);
    if (v >= SUFFIX_END) return WithExponent(v, 1);
    // The band is chosen before rounding, so 999999 shows as 1000.0K.
    for (const Band& band : BANDS) {
        if (v >= band.from) return FormatFixed(v / band.from, 1) + band.suffix;
    }
    return FormatFixed(v, 0) + PLAIN_SUFFIX;
}

std::string TrimNumberText::FormatFixed(float v, int decimals) {
    // Round the value as the player reads it (its shortest decimal form), not
    // its binary approximation: 1.05 shows as 1.1, like on paper.
#ifdef __EMSCRIPTEN__
    std::string shortest = platform::FloatChars(std::fabs(v), platform::FloatForm::Fixed);
#else
    std::array<char, 64> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(v), std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    std::string shortest(buffer.data(), end);
#endif
    const size_t dot = shortest.find('.');
    std::string whole = dot == std::string::npos ? shortest : shortest.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : shortest.substr(dot + 1);

    const bool roundUp =
        frac.size() > static_cast<size_t>(decimals) && frac[static_cast<size_t>(decimals)] >= '5';
    frac.resize(static_cast<size_t>(decimals), '0');
    if (roundUp) {
        std::string digits = whole + frac;
        if (CarryUp(digits, static_cast<int>(digits.size()) - 1)) digits.insert(digits.begin(), '1');
        whole = digits.substr(0, digits.size() - frac.size());
        frac = digits.substr(digits.size() - frac.size());
    }
    const bool zero =
        whole.find_first_not_of('0') == std::string::npos && frac.find_first_not_of('0') == std::string::npos;
    std::string out = (v < 0 && !zero) ? "-" : "";
    out += whole;
    if (decimals > 0) out += "." + frac;
    return out;
}
