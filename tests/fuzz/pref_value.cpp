// The enciphered value reader of the preference store. A stored text may be
// anything a damaged or hand-edited save holds: every typed read must give
// the caller's default or a value, never crash, and whatever the game itself
// writes must read back as written.
//
// The first input byte picks what is stored under the key and whether the
// cipher is on; the rest is the payload.
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "platform/Crypto.h"
#include "platform/KeyValueStore.h"
#include "store/CPrefStore.h"
#include "store/GameConfig.h"

using platform::Crypto;
using platform::KeyValueStore;

namespace {

const std::string KEY = "fuzz_value";

// One store per process, and the cipher of KEY.
struct Env {
    FuzzStore files{"prefs"};
    std::array<uint8_t, Crypto::AES_KEY_SIZE> key{};
    std::array<uint8_t, Crypto::AES_IV_SIZE> iv{};

    ~Env() { CPrefStore::Attach(nullptr); }
};

Env* env = nullptr;

// The stored form of a payload enciphered the way the store does it, built
// here from the primitives so that raw bytes (not only well-formed UTF-16)
// reach the decoding steps behind the cipher.
std::string EncipherRaw(const uint8_t* bytes, size_t size) {
    return Crypto::Base64Encode(Crypto::AesCbcEncrypt(env->key, env->iv, std::span(bytes, size)));
}

std::vector<uint8_t> Utf16Le(std::string_view ascii) {
    std::vector<uint8_t> out;
    for (char c : ascii) out.insert(out.end(), {static_cast<uint8_t>(c), 0});
    return out;
}

// Strict UTF-8: the texts the store promises to give back unchanged.
bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        int extra;
        uint32_t cp;
        if (lead < 0x80) {
            extra = 0, cp = lead;
        } else if ((lead & 0xe0) == 0xc0) {
            extra = 1, cp = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            extra = 2, cp = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            extra = 3, cp = lead & 0x07;
        } else {
            return false;
        }
        if (i + extra >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3f);
        }
        static constexpr uint32_t MIN[] = {0, 0x80, 0x800, 0x10000};
        if (cp < MIN[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

template <typename T>
T Take(const uint8_t*& data, size_t& size) {
    T value{};
    const size_t n = std::min(size, sizeof value);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

template <typename Float>
bool Same(Float a, Float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// Every typed read of whatever is stored: no crash, and the typed reads agree
// with each other. Two different defaults tell a read value from a default.
void ReadEveryWay() {
    const int32_t i1 = CPrefStore::GetInt(KEY, -7), i2 = CPrefStore::GetInt(KEY, 7);
    const bool readInt = i1 == i2;
    FUZZ_REQUIRE(CPrefStore::GetBool(KEY, true) == (readInt ? i1 == 1 : true));
    FUZZ_REQUIRE(CPrefStore::GetBool(KEY, false) == (readInt && i1 == 1));

    const std::string s1 = CPrefStore::GetString(KEY, "a"), s2 = CPrefStore::GetString(KEY, "b");
    const bool readText = s1 == s2;
    if (!readText) FUZZ_REQUIRE(s1 == "a" && s2 == "b");
    // NaN and the infinities are never taken from the store.
    auto asFloat = readText ? CPrefStore::ParseFloat(s1) : std::nullopt;
    if (asFloat && !std::isfinite(*asFloat)) asFloat.reset();
    FUZZ_REQUIRE(Same(CPrefStore::GetFloat(KEY, 2.5f), asFloat.value_or(2.5f)));
    static_cast<void>(CPrefStore::GetLong(KEY, -9));
    static_cast<void>(CPrefStore::GetDouble(KEY, 4.25));

    FUZZ_REQUIRE(CPrefStore::HasKey(KEY));
    FUZZ_REQUIRE(CPrefStore::DumpPlain().count(KEY) == 1);
}

// What the game writes comes back: the cipher and the texts are lossless.
void RoundTrip(const uint8_t* data, size_t size) {
    const auto i = Take<int32_t>(data, size);
    const auto f = Take<float>(data, size);
    const auto l = Take<int64_t>(data, size);
    const auto d = Take<double>(data, size);
    const std::string text(reinterpret_cast<const char*>(data), size);

    CPrefStore::SetInt(KEY, i);
    FUZZ_REQUIRE(CPrefStore::GetInt(KEY, ~i) == i);
    CPrefStore::SetBool(KEY, i & 1);
    FUZZ_REQUIRE(CPrefStore::GetBool(KEY, !(i & 1)) == static_cast<bool>(i & 1));
    CPrefStore::SetFloat(KEY, f);
    const auto expected = CPrefStore::ParseFloat(CPrefStore::FloatToText(f));
    // Only finite numbers come back; NaN and the infinities read as the default.
    FUZZ_REQUIRE(expected &&
                 Same(CPrefStore::GetFloat(KEY, 0.5f), std::isfinite(*expected) ? *expected : 0.5f));
    CPrefStore::SetLong(KEY, l);
    FUZZ_REQUIRE(CPrefStore::GetLong(KEY, ~l) == l);
    CPrefStore::SetDouble(KEY, d);
    FUZZ_REQUIRE(Same(CPrefStore::GetDouble(KEY, 0.5), std::isfinite(d) ? d : 0.5));
    CPrefStore::SetString(KEY, text);
    const std::string back = CPrefStore::GetString(KEY, text + "x");
    if (IsUtf8(text)) FUZZ_REQUIRE(back == text);
    FUZZ_REQUIRE(CPrefStore::DumpPlain().at(KEY) == back);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    static Env holder;
    env = &holder;
    CPrefStore::SetSalts(GameConfig::DEFAULT_PREFS_SALT, GameConfig::DEFAULT_PREFS_KEY_SALT);
    CPrefStore::Attach(env->files.store.get());

    const std::string password = Crypto::Md5Hex(KEY + std::to_string(GameConfig::DEFAULT_PREFS_SALT));
    const auto derived = Crypto::Pbkdf2HmacSha1(password, GameConfig::DEFAULT_PREFS_KEY_SALT, 1000,
                                                Crypto::AES_KEY_SIZE + Crypto::AES_IV_SIZE);
    FUZZ_REQUIRE(derived.size() == env->key.size() + env->iv.size());
    std::copy_n(derived.begin(), env->key.size(), env->key.begin());
    std::copy_n(derived.begin() + env->key.size(), env->iv.size(), env->iv.begin());

    // The raw path must speak the store's own cipher, or it would test nothing.
    CPrefStore::useRijndael(true);
    const auto plain = Utf16Le("1234");
    env->files.store->SetString(KEY, EncipherRaw(plain.data(), plain.size()));
    FUZZ_REQUIRE(CPrefStore::GetInt(KEY, 0) == 1234);
    env->files.store->DeleteKey(KEY);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    ++data, --size;
    CPrefStore::useRijndael(mode & 0x80);
    switch (mode & 0x3) {
        case 0:  // the stored text as it is
            env->files.store->SetString(KEY, std::string(reinterpret_cast<const char*>(data), size));
            ReadEveryWay();
            break;
        case 1:  // any bytes behind a valid cipher
            env->files.store->SetString(KEY, EncipherRaw(data, size));
            ReadEveryWay();
            break;
        case 2:  // an integer where a text may be expected
            env->files.store->SetInt(KEY, Take<int32_t>(data, size));
            ReadEveryWay();
            break;
        case 3:
            RoundTrip(data, size);
            break;
    }
    env->files.store->DeleteKey(KEY);
    return 0;
}
