// The float and double texts of the preference store. Any stored text either
// reads as a number or as nothing; whatever number is written reads back
// (doubles exactly, floats as their 7-digit text), and a float that went
// through its text once no longer moves when saved again, so a balance
// cannot drift by being read and written over and over.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "FuzzCheck.h"
#include "store/CPrefStore.h"

namespace {

template <typename Float>
bool Same(Float a, Float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

bool OnlyPlainChars(const std::string& text) {
    for (char c : text) {
        const bool ok = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'E' ||
                        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!ok) return false;
    }
    return !text.empty();
}

void CheckFloat(float value) {
    const std::string text = CPrefStore::FloatToText(value);
    FUZZ_REQUIRE(OnlyPlainChars(text));
    FUZZ_REQUIRE(text.find('e') == std::string::npos);
    const auto once = CPrefStore::ParseFloat(text);
    FUZZ_REQUIRE(once.has_value());
    FUZZ_REQUIRE(std::isfinite(*once) == std::isfinite(value));
    const auto twice = CPrefStore::ParseFloat(CPrefStore::FloatToText(*once));
    FUZZ_REQUIRE(twice.has_value() && Same(*once, *twice));
}

void CheckDouble(double value) {
    const std::string text = CPrefStore::DoubleToText(value);
    FUZZ_REQUIRE(OnlyPlainChars(text));
    const auto back = CPrefStore::ParseDouble(text);
    FUZZ_REQUIRE(back.has_value() && Same(value, *back));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto value = CPrefStore::ParseFloat(text)) CheckFloat(*value);
    if (const auto value = CPrefStore::ParseDouble(text)) CheckDouble(*value);

    // The same bytes as the bits of a number, to reach values no short text
    // spells (subnormals, odd NaNs).
    if (size >= sizeof(float)) {
        float bits;
        std::memcpy(&bits, data, sizeof bits);
        CheckFloat(bits);
    }
    if (size >= sizeof(double)) {
        double bits;
        std::memcpy(&bits, data, sizeof bits);
        CheckDouble(bits);
    }
    return 0;
}
