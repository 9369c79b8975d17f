/*
 * Hashes, derives keys, encrypts, decrypts and Base64-codes byte buffers through OpenSSL's EVP
 * interface. Both hex digests go through DigestHex and both AES directions through RunCipher, so
 * their size checks and error paths live in one place. The algorithm objects are function-local
 * statics: the first call creates them, C++ makes that creation thread-safe, and the calls
 * otherwise share no state. A failure inside OpenSSL comes back as an empty string, vector or
 * optional, according to the method.
 */
#include "platform/Crypto.h"

#include <openssl/evp.h>

#include <memory>

namespace platform {
namespace {

// Fetching an algorithm is the slow part of a small OpenSSL 3 call, so each
// one is fetched once and kept for the life of the process.
const EVP_CIPHER* Aes256Cbc() {
    // A failed fetch is remembered too: the static then holds null for the rest of the run, which
    // is why callers test the pointer before using it.
    static const std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
        EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr), &EVP_CIPHER_free);
    return cipher.get();
}

const EVP_MD* Md5() {
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> md(EVP_MD_fetch(nullptr, "MD5", nullptr),
                                                                    &EVP_MD_free);
    return md.get();
}

const EVP_MD* Sha256() {
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> md(EVP_MD_fetch(nullptr, "SHA256", nullptr),
                                                                    &EVP_MD_free);
    return md.get();
}

std::string DigestHex(const EVP_MD* md, std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (md == nullptr || EVP_Digest(data.data(), data.size(), digest, &size, md, nullptr) != 1) return {};
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // The high four bits go first, so the byte 0x3c becomes "3c".
        text.push_back(HEX[digest[i] >> 4]);
        text.push_back(HEX[digest[i] & 0x0f]);
    }
    return text;
}

const EVP_MD* Sha1() {
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> md(EVP_MD_fetch(nullptr, "SHA1", nullptr),
                                                                    &EVP_MD_free);
    return md.get();
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<Crypto::Bytes> RunCipher(bool encrypt, std::span<const uint8_t> key,
                                       std::span<const uint8_t> iv, std::span<const uint8_t> in) {
    // OpenSSL receives bare pointers and reads 32 key bytes and 16 IV bytes whatever the spans
    // hold, so a shorter span must be turned away here.
    if (key.size() != Crypto::AES_KEY_SIZE || iv.size() != Crypto::AES_IV_SIZE) return std::nullopt;
    const EVP_CIPHER* cipher = Aes256Cbc();
    if (cipher == nullptr) return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1) {
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes, so one extra block is enough room in either direction. A plain
    // text of 20 bytes gets a buffer of 36, of which 32 are used.
    Crypto::Bytes out(in.size() + Crypto::AES_IV_SIZE);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1) {
        return std::nullopt;
    }
    int last = 0;
    // Encrypting writes the padded last block here; decrypting checks the padding and fails if it
    // is malformed. With 20 plain bytes Update writes 16 and this call another 16, hence the
    // offset and the final resize.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(written + last));
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Crypto::Md5Hex(std::string_view data) {
    return DigestHex(Md5(), data);
}

std::string Crypto::Sha256Hex(std::string_view data) {
    return DigestHex(Sha256(), data);
}

Crypto::Bytes Crypto::Pbkdf2HmacSha1(std::string_view password, std::span<const uint8_t> salt, int iterations,
                                     size_t length) {
    Bytes out(length);
    const EVP_MD* md = Sha1();
    if (md == nullptr || PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                                           static_cast<int>(salt.size()), iterations, md,
                                           static_cast<int>(length), out.data()) != 1) {
        return {};
    }
    return out;
}

Crypto::Bytes Crypto::AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                    std::span<const uint8_t> plain) {
    // Flattening failure to an empty vector loses nothing: padding makes even an empty plain text
    // 16 bytes long, so a successful result has content.
    return RunCipher(true, key, iv, plain).value_or(Bytes{});
}

std::optional<Crypto::Bytes> Crypto::AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                   std::span<const uint8_t> cipher) {
    // Padded output has at least one whole block, so empty input cannot be a valid cipher text. An
    // empty plain text decrypts to an engaged optional holding no bytes, which callers must tell
    // apart from failure.
    if (cipher.empty() || cipher.size() % AES_IV_SIZE != 0) return std::nullopt;
    return RunCipher(false, key, iv, cipher);
}

std::string Crypto::Base64Encode(std::span<const uint8_t> data) {
    // Four characters for every started group of three bytes: 3 bytes give 4, 4 bytes give 8.
    // EVP_EncodeBlock also writes a NUL after them, which lands on the string's own terminator.
    std::string text(4 * ((data.size() + 2) / 3), '\0');
    if (data.empty()) return text;
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(),
                                        static_cast<int>(data.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

std::optional<Crypto::Bytes> Crypto::Base64Decode(std::string_view text) {
    // EVP_DecodeBlock skips surrounding whitespace and says nothing of the
    // padding, so the strict shape is checked here first.
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    // "TQ==" counts two and "TWE=" one. A misplaced sign, as in "AB=C", also counts one here, but
    // the loop below then meets it among the first three characters and refuses the text.
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    for (size_t i = 0; i + padding < text.size(); ++i) {
        if (!IsBase64Char(text[i])) return std::nullopt;
    }
    if (text.empty()) return Bytes{};
    Bytes out(text.size() / 4 * 3);
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0 || static_cast<size_t>(written) < padding) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes, three for each group of four characters:
    // "TQ==" reports 3, and taking off the padding of 2 leaves the single real byte.
    out.resize(static_cast<size_t>(written) - padding);
    return out;
}

}  // namespace platform
