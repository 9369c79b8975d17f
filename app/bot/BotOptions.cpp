/*
 * Converts between text and seconds. Parsing is all or nothing: one bad character refuses the
 * whole text, and ParseBreaks leaves its fields alone unless both halves are good.
 * FormatDuration's clock form is for reading only, as ParseDuration does not accept the colon.
 */
#include "bot/BotOptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

std::optional<double> BotOptions::ParseDuration(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double total = 0;
    size_t at = 0;
    bool unitSeen = false;
    while (at < text.size()) {
        const char* begin = text.c_str() + at;
        char* end = nullptr;
        const double value = std::strtod(begin, &end);
        // strtod itself would accept signs, infinity and nan, so they are refused here.
        if (end == begin || !std::isfinite(value) || value < 0 || *begin == '+' || *begin == '-') {
            return std::nullopt;
        }
        at += static_cast<size_t>(end - begin);
        if (at == text.size()) {
            // A bare number is seconds, but not after a unit ("1h30" is ambiguous).
            if (unitSeen) return std::nullopt;
            total += value;
            break;
        }
        // Steps past the unit, so "1h30m" goes round twice: 3600, then 30 * 60 more, 5400 in all.
        const char unit = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at++])));
        switch (unit) {
            case 'h':
                total += value * 3600;
                break;
            case 'm':
                total += value * 60;
                break;
            case 's':
                total += value;
                break;
            default:
                return std::nullopt;
        }
        unitSeen = true;
    }
    if (!(total > 0)) return std::nullopt;
    return total;
}

bool BotOptions::ParseBreaks(const std::string& text) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) return false;
    const auto every = ParseDuration(text.substr(0, slash));
    const auto away = ParseDuration(text.substr(slash + 1));
    if (!every || !away) return false;
    breakEvery = *every;
    breakAway = *away;
    return true;
}

std::string BotOptions::FormatDuration(double seconds) {
    // Rounds before splitting, so 59.6 seconds reads 1:00 and not 0:60.
    const long long whole = std::llround(std::max(0.0, seconds));
    const long long h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
    if (h > 0) return fmt::format("{}:{:02}:{:02}", h, m, s);
    return fmt::format("{}:{:02}", m, s);
}
