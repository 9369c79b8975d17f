#pragma once
// The few cryptographic primitives the preference store needs, as thin
// wrappers over OpenSSL's libcrypto: nothing here is written by hand. Every
// operation that can meet bad input (decrypting, Base64 decoding) reports
// failure as an empty result instead of throwing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Crypto {
  public:
    using Bytes = std::vector<uint8_t>;
    static constexpr size_t AES_KEY_SIZE = 32;
    static constexpr size_t AES_IV_SIZE = 16;

    // MD5 digest of the bytes, as 32 lowercase hex digits.
    static std::string Md5Hex(std::string_view data);
    // SHA-256 digest of the bytes, as 64 lowercase hex digits.
    static std::string Sha256Hex(std::string_view data);

    // PBKDF2 with HMAC-SHA1 (RFC 2898 / RFC 6070).
    static Bytes Pbkdf2HmacSha1(std::string_view password, std::span<const uint8_t> salt, int iterations,
                                size_t length);

    // AES-256-CBC with PKCS#7 padding. The key must be 32 bytes and the IV 16;
    // encryption with a key or IV of the wrong size yields an empty result.
    static Bytes AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                               std::span<const uint8_t> plain);
    // Empty optional when the text is not whole blocks or its padding is wrong.
    static std::optional<Bytes> AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                              std::span<const uint8_t> cipher);

    // Standard Base64 (RFC 4648 alphabet) with "=" padding and no line breaks.
    static std::string Base64Encode(std::span<const uint8_t> data);
    // Empty optional unless the text is strict padded Base64 (no whitespace).
    static std::optional<Bytes> Base64Decode(std::string_view text);
};

}  // namespace platform
