#include "store/PrefCipher.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <set>
#include <span>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/Crypto.h"
#include "platform/KeyValueStore.h"

using platform::Crypto;
using platform::KeyValueStore;

namespace {

constexpr int PBKDF2_ITERATIONS = 1000;

// The two cipher constants; the app sets them from the game configuration.
int32_t salt = 0;
std::array<uint8_t, 13> pbkdf2Salt{};

struct CipherState {
    std::array<uint8_t, Crypto::AES_KEY_SIZE> key{};
    std::array<uint8_t, Crypto::AES_IV_SIZE> iv{};
};

// Built once per password for the life of the process: each costs the full
// PBKDF2 derivation. Only the main thread touches it.
std::unordered_map<std::string, CipherState>& Cache() {
    static std::unordered_map<std::string, CipherState> cache;
    return cache;
}

// The last text enciphered or deciphered under a key. A paying shot reads
// and writes the same few keys again and again, and writes the board record
// with one durability changed: a read of the text last seen needs no
// deciphering, and a write enciphers again only from the first block that
// differs (cipher block chaining makes the blocks before it the same).
struct LastText {
    std::string stored;  // as the store holds it (Base64)
    // What `stored` deciphers to; only when `plainKnown`.
    std::string plain;
    bool plainKnown = false;
    // The UTF-16LE bytes that went in and the cipher bytes that came out,
    // `stored` being the Base64 of the latter; empty when unknown.
    std::vector<uint8_t> plain16;
    std::vector<uint8_t> cipher;
};

struct KeyState {
    const CipherState* state = nullptr;  // points into Cache()
    LastText last;
};

// The state each key uses, so a read or write (several per paying shot) does
// not hash the key into its password again. Points into Cache(), whose
// entries never move; both are cleared together.
std::unordered_map<std::string, KeyState>& KeyCache() {
    static std::unordered_map<std::string, KeyState> cache;
    return cache;
}

// UTF-8 to UTF-16LE bytes; malformed UTF-8 becomes U+FFFD, and `lossless`
// (when given) tells whether none did.
std::vector<uint8_t> ToUtf16Le(std::string_view text, bool* lossless = nullptr) {
    if (lossless) *lossless = true;
    // No byte of UTF-8 gives more than two bytes of UTF-16 (four make a
    // surrogate pair, one bad byte a U+FFFD), so the room is made once: the
    // board record goes through here with every paying shot.
    std::vector<uint8_t> out(text.size() * 2);
    size_t n = 0;
    uint8_t* const to = out.data();
    auto unit = [to, &n](uint32_t u) {
        to[n++] = static_cast<uint8_t>(u & 0xff);
        to[n++] = static_cast<uint8_t>(u >> 8);
    };
    size_t i = 0;
    while (i < text.size()) {
        // Runs of ASCII (all of the board record) in one tight loop.
        while (i < text.size() && static_cast<uint8_t>(text[i]) < 0x80) {
            to[n] = static_cast<uint8_t>(text[i++]);
            to[n + 1] = 0;
            n += 2;
        }
        if (i == text.size()) break;
        const auto lead = static_cast<uint8_t>(text[i]);
        int extra = 0;
        uint32_t cp = 0;
        uint32_t min = 0;
        if ((lead & 0xe0) == 0xc0) {
            extra = 1, cp = lead & 0x1f, min = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            extra = 2, cp = lead & 0x0f, min = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            extra = 3, cp = lead & 0x07, min = 0x10000;
        } else {
            extra = -1;
        }
        size_t used = 1;
        bool ok = extra >= 0;
        for (int k = 0; ok && k < extra; ++k, ++used) {
            if (i + used >= text.size() || (static_cast<uint8_t>(text[i + used]) & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<uint8_t>(text[i + used]) & 0x3f);
        }
        if (ok && (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))) ok = false;
        if (!ok) {
            cp = 0xfffd;
            if (lossless) *lossless = false;
        }
        i += used;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xd800 | (cp >> 10));
            unit(0xdc00 | (cp & 0x3ff));
        } else {
            unit(cp);
        }
    }
    out.resize(n);
    return out;
}

// UTF-16LE bytes to UTF-8; an odd length or a lone surrogate is not text we wrote.
std::optional<std::string> FromUtf16Le(const std::vector<uint8_t>& bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); i += 2) {
        uint32_t cp = bytes[i] | (static_cast<uint32_t>(bytes[i + 1]) << 8);
        if (cp >= 0xdc00 && cp <= 0xdfff) return std::nullopt;
        if (cp >= 0xd800 && cp <= 0xdbff) {
            if (i + 3 >= bytes.size()) return std::nullopt;
            const uint32_t low = bytes[i + 2] | (static_cast<uint32_t>(bytes[i + 3]) << 8);
            if (low < 0xdc00 || low > 0xdfff) return std::nullopt;
            cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
            i += 2;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        }
    }
    return out;
}

std::string PasswordFor(const std::string& key) {
    return Crypto::Md5Hex(key + std::to_string(salt));
}

CipherState Derive(const std::string& password) {
    const auto bytes = Crypto::Pbkdf2HmacSha1(password, pbkdf2Salt, PBKDF2_ITERATIONS,
                                              Crypto::AES_KEY_SIZE + Crypto::AES_IV_SIZE);
    CipherState state;
    if (bytes.size() == Crypto::AES_KEY_SIZE + Crypto::AES_IV_SIZE) {
        std::copy_n(bytes.begin(), Crypto::AES_KEY_SIZE, state.key.begin());
        std::copy_n(bytes.begin() + Crypto::AES_KEY_SIZE, Crypto::AES_IV_SIZE, state.iv.begin());
    }
    return state;
}

KeyState& StateFor(const std::string& key) {
    if (auto known = KeyCache().find(key); known != KeyCache().end()) return known->second;
    const std::string password = PasswordFor(key);
    auto it = Cache().find(password);
    if (it == Cache().end()) it = Cache().emplace(password, Derive(password)).first;
    KeyState& entry = KeyCache()[key];
    entry.state = &it->second;
    return entry;
}

// Derives the states of many passwords at once, one slice per thread; the
// derivation is a pure function, and only this thread touches the cache.
void DeriveAll(const std::vector<std::string>& passwords) {
    std::vector<CipherState> states(passwords.size());
#ifdef __EMSCRIPTEN__
    const size_t count = std::min<size_t>(1, passwords.size());  // no threads in a page
#else
    const size_t count =
        std::min(std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16), passwords.size());
#endif
    auto work = [&](size_t first) {
        for (size_t i = first; i < passwords.size(); i += count) states[i] = Derive(passwords[i]);
    };
    std::vector<std::thread> pool;
    size_t started = 1;
    try {
        for (; started < count; ++started) pool.emplace_back(work, started);
    } catch (const std::exception&) {
        // No more threads to be had: the slices that did not start run here.
    }
    work(0);
    for (size_t first = started; first < count; ++first) work(first);
    for (auto& thread : pool) thread.join();
    for (size_t i = 0; i < passwords.size(); ++i) Cache().emplace(passwords[i], states[i]);
}

// How many leading blocks of `a` and `b` are the same, and whether the two
// are the same altogether.
struct Alike {
    size_t blocks = 0;
    bool all = false;
};
Alike CompareBlocks(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t block) {
    const size_t n = std::min(a.size(), b.size()) / block;
    Alike alike;
    while (alike.blocks < n &&
           std::memcmp(a.data() + alike.blocks * block, b.data() + alike.blocks * block, block) == 0) {
        ++alike.blocks;
    }
    const size_t done = alike.blocks * block;
    alike.all = a.size() == b.size() &&
                (done == a.size() ||
                 (alike.blocks == n && std::memcmp(a.data() + done, b.data() + done, a.size() - done) == 0));
    return alike;
}

bool LooksEnciphered(const std::string& stored) {
    const auto bytes = Crypto::Base64Decode(stored);
    return bytes && !bytes->empty() && bytes->size() % Crypto::AES_IV_SIZE == 0;
}

}  // namespace

void PrefCipher::SetSalts(int32_t newSalt, const std::array<uint8_t, 13>& newPbkdf2Salt) {
    salt = newSalt;
    pbkdf2Salt = newPbkdf2Salt;
    KeyCache().clear();
    Cache().clear();
}

std::string PrefCipher::Encipher(const std::string& key, const std::string& plain) {
    KeyState& entry = StateFor(key);
    const CipherState& state = *entry.state;
    LastText& last = entry.last;
    bool lossless = true;
    std::vector<uint8_t> utf16 = ToUtf16Le(plain, &lossless);
    // Whole blocks that are the same as last time keep their cipher blocks;
    // the rest is enciphered on from the cipher block before it.
    constexpr size_t BLOCK = Crypto::AES_IV_SIZE;
    const Alike alike = last.cipher.empty() ? Alike{} : CompareBlocks(utf16, last.plain16, BLOCK);
    if (alike.all) {
        last.plain = plain;
        last.plainKnown = lossless;
        return last.stored;
    }
    const size_t kept = alike.blocks * BLOCK;
    std::vector<uint8_t> tail;
    if (kept > 0) {
        const auto chain = std::span<const uint8_t>(last.cipher).subspan(kept - BLOCK, BLOCK);
        tail = Crypto::AesCbcEncrypt(state.key, chain, std::span<const uint8_t>(utf16).subspan(kept));
    }
    if (tail.empty()) {
        std::vector<uint8_t> cipher = Crypto::AesCbcEncrypt(state.key, state.iv, utf16);
        std::string text = Crypto::Base64Encode(cipher);
        if (cipher.empty()) {
            last = {};
            return text;
        }
        last = {text, plain, lossless, std::move(utf16), std::move(cipher)};
        return text;
    }
    // Base64 groups of three bytes wholly inside the kept blocks keep their
    // four characters.
    const size_t groups = kept / 3;
    last.cipher.resize(kept);
    last.cipher.insert(last.cipher.end(), tail.begin(), tail.end());
    last.stored.resize(groups * 4);
    last.stored += Crypto::Base64Encode(std::span<const uint8_t>(last.cipher).subspan(groups * 3));
    last.plain = plain;
    last.plainKnown = lossless;
    last.plain16 = std::move(utf16);
    return last.stored;
}

std::optional<std::string> PrefCipher::Decipher(const std::string& key, const std::string& stored,
                                                std::string_view& why) {
    if (const auto known = KeyCache().find(key); known != KeyCache().end()) {
        const LastText& last = known->second.last;
        if (last.plainKnown && last.stored == stored) return last.plain;
    }
    auto bytes = Crypto::Base64Decode(stored);
    if (!bytes) {
        why = "not valid Base64";
        return std::nullopt;
    }
    KeyState& entry = StateFor(key);
    auto plain = Crypto::AesCbcDecrypt(entry.state->key, entry.state->iv, *bytes);
    if (!plain) {
        why = "does not decipher";
        return std::nullopt;
    }
    auto text = FromUtf16Le(*plain);
    if (!text) {
        why = "deciphers to no text";
        return text;
    }
    // A hand-made text can spell the same bytes in more than one way: only
    // the spelling the game writes is carried on by the next write.
    const bool canonical = Crypto::Base64Encode(*bytes) == stored;
    entry.last = {stored, *text, true, canonical ? std::move(*plain) : std::vector<uint8_t>{},
                  canonical ? std::move(*bytes) : std::vector<uint8_t>{}};
    return text;
}

void PrefCipher::WarmUp(const KeyValueStore* store) {
    if (store == nullptr) return;
    std::vector<std::string> passwords;
    std::set<std::string> seen;
    for (const auto& key : store->Keys()) {
        const auto* text = std::get_if<std::string>(store->Find(key));
        if (text == nullptr || !LooksEnciphered(*text)) continue;
        std::string password = PasswordFor(key);
        if (Cache().count(password) == 0 && seen.insert(password).second)
            passwords.push_back(std::move(password));
    }
    if (!passwords.empty()) DeriveAll(passwords);
}
