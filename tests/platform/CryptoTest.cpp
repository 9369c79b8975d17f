/*
 * Holds the crypto helpers to published vectors, then to round trips and bad input. Binary results
 * are turned into hex so that they can be compared with the vectors as text. Encrypting and
 * decoding signal failure by their return value, an empty vector or an empty optional, and the
 * last checks of each group pin that down. Nothing is shared between the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Crypto.h"

using platform::Crypto;

namespace {

std::string Hex(const std::vector<uint8_t>& bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        // The high half of the byte goes first: 0xd4 becomes "d", then "4".
        text.push_back(DIGITS[b >> 4]);
        text.push_back(DIGITS[b & 15]);
    }
    return text;
}

std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    // Takes two digits at a time; the i + 1 bound leaves out a last odd digit instead of reading a
    // short pair. A pair that does not start with a hex digit makes stoi throw.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    // Copies the text byte for byte, so "\xfb" arrives as 0xfb even where char is signed.
    return {text.begin(), text.end()};
}

TEST(CryptoTest, Md5IsLowercaseHexOfTheDigest) {
    // RFC 1321 test suite.
    struct Case {
        const char* input;
        const char* digest;
    };
    for (const Case& c :
         {Case{"", "d41d8cd98f00b204e9800998ecf8427e"}, Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
          Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"}}) {
        EXPECT_EQ(Crypto::Md5Hex(c.input), c.digest) << c.input;
    }
}

TEST(CryptoTest, Pbkdf2HmacSha1MatchesTheRfc6070Vectors) {
    struct Case {
        const char* password;
        std::string salt;
        int iterations;
        size_t length;
        const char* key;
    };
    // The last case asks for 25 bytes where a SHA-1 digest has 20, so the key needs a second
    // derived block, of which 5 bytes are used. The others fit in one block.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(Crypto::Pbkdf2HmacSha1(c.password, Bytes(c.salt), c.iterations, c.length)), c.key)
            << c.password << " x" << c.iterations;
    }
}

TEST(CryptoTest, AesCbcEncryptsTheNistVectorAndPadsAWholeBlock) {
    // NIST SP 800-38A, F.2.5 (CBC-AES256), first block.
    const auto key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const auto iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const auto plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    const auto cipher = Crypto::AesCbcEncrypt(key, iv, plain);
    // An assert, since the next line takes the first 16 bytes and must not run on a shorter
    // result.
    ASSERT_EQ(cipher.size(), 32u);  // PKCS#7 adds a full block to whole-block input
    // The published vector has no padding, so only the first block can be compared with it.
    EXPECT_EQ(Hex({cipher.begin(), cipher.begin() + 16}), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
    EXPECT_EQ(Crypto::AesCbcDecrypt(key, iv, cipher), plain);
}

TEST(CryptoTest, AesCbcRoundTripsEveryLengthAroundABlock) {
    const std::vector<uint8_t> key(32, 7), iv(16, 9);
    for (size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 33u}) {
        const std::vector<uint8_t> plain(length, 0xa5);
        const auto cipher = Crypto::AesCbcEncrypt(key, iv, plain);
        // There is always at least one byte of padding: 15 bytes give 16, 16 give 32 and 33 give
        // 48.
        EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16) << length;
        EXPECT_EQ(Crypto::AesCbcDecrypt(key, iv, cipher), plain) << length;
    }
}

TEST(CryptoTest, AesCbcDecryptReportsBadInputInsteadOfFailingLoudly) {
    const std::vector<uint8_t> key(32, 7), iv(16, 9);
    auto cipher = Crypto::AesCbcEncrypt(key, iv, std::vector<uint8_t>(16, 1));
    auto badPadding = cipher;
    // In CBC the decrypted second block is XORed with the first cipher block, so a bit flipped in
    // byte 15 flips the same bit in byte 31 of the plain text. The padding would then claim 17
    // bytes, more than a block has.
    badPadding[15] ^= 0x01;  // turns the last padding byte 0x10 into 0x11
    // 20 bytes are one block and a quarter, which CBC cannot have produced.
    const std::vector<uint8_t> notBlocks(cipher.begin(), cipher.begin() + 20);

    EXPECT_FALSE(Crypto::AesCbcDecrypt(key, iv, badPadding));
    EXPECT_FALSE(Crypto::AesCbcDecrypt(key, iv, notBlocks));
    EXPECT_FALSE(Crypto::AesCbcDecrypt(key, iv, {}));
    EXPECT_FALSE(Crypto::AesCbcDecrypt(std::vector<uint8_t>(31, 7), iv, cipher));
    // An empty result can stand for failure because padding makes a real one at least 16 bytes
    // long.
    EXPECT_TRUE(Crypto::AesCbcEncrypt(key, std::vector<uint8_t>(8, 9), cipher).empty());
}

TEST(CryptoTest, Base64MatchesRfc4648AndDecodesBack) {
    struct Case {
        std::string plain;
        const char* text;
    };
    // The last case reaches the two symbols that differ in the URL alphabet: fb ff splits into the
    // six-bit values 62, 63 and 60, written as "+", "/" and "8".
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"},
                          {"\xfb\xff", "+/8="}};
    for (const Case& c : cases) {
        EXPECT_EQ(Crypto::Base64Encode(Bytes(c.plain)), c.text);
        EXPECT_EQ(Crypto::Base64Decode(c.text), Bytes(c.plain)) << c.text;
    }
    // 100 bytes become 136 characters, longer than the usual wrapping widths of 64 and 76, so a
    // wrapping encoder would show here.
    EXPECT_EQ(Crypto::Base64Encode(std::vector<uint8_t>(100, 0)).find('\n'), std::string::npos);
}

TEST(CryptoTest, Base64DecodeRejectsAnythingButStrictPaddedText) {
    // Covers missing padding, padding in the wrong place, a symbol outside the alphabet, white
    // space at either end or inside, and two padded texts joined together.
    for (const char* text :
         {"Zg", "Zg=", "Z===", "====", "Zm=v", "Zm9*", "Zm9v\n", " Zm9v", "Zm9v Zm9v", "Zg==Zg=="}) {
        EXPECT_FALSE(Crypto::Base64Decode(text)) << '"' << text << '"';
    }
}

}  // namespace
