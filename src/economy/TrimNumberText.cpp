#include "economy/TrimNumberText.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/FloatChars.h"
#include "session/CPrefStore.h"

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
    : Label(std::move(name), "", fontSize, color, align) {}

void TrimNumberText::SetText(const std::string& value) {
    text = value;
    UpdateText();
}

void TrimNumberText::UpdateText() {
    // A formatted text ends in markup, so it never reads as a number again
    // and this stops after one replacement.
    if (auto shortened = Shorten(text)) SetText(*shortened);
}

std::optional<std::string> TrimNumberText::Shorten(std::string_view raw) {
    const auto parsed = CPrefStore::ParseFloat(Trim(raw));
    if (!parsed || !std::isfinite(*parsed)) return std::nullopt;
    const float v = *parsed;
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
