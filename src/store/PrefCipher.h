#pragma once
// The cipher of the preference store: each value enciphered under its own
// key, password = MD5 hex of key + salt, PBKDF2-HMAC-SHA1 (1000 rounds) for
// the AES-256-CBC key and IV, UTF-16LE text in, Base64 out. The derived
// states are kept for the life of the process; only the main thread calls it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class KeyValueStore;
}

class PrefCipher {
  public:
    PrefCipher() = delete;

    // The two cipher constants; every state derived from the old ones is dropped.
    static void SetSalts(int32_t salt, const std::array<uint8_t, 13>& pbkdf2Salt);
    // Derives the state of every enciphered key of `store` up front (in
    // parallel), so the first reads of a run do not each pay for it.
    static void WarmUp(const platform::KeyValueStore* store);

    static std::string Encipher(const std::string& key, const std::string& plain);
    // The plain text of a stored cipher text, or why there is none.
    static std::optional<std::string> Decipher(const std::string& key, const std::string& stored,
                                               std::string_view& why);
};
