#pragma once
// The game's typed preference store, over the platform key/value store. With
// the cipher on (every scene switches it on at once), each value is kept as
// enciphered text under its plain key, so a player cannot edit a balance by
// hand: password = MD5 hex of key + salt, PBKDF2-HMAC-SHA1 (1000 rounds) gives
// the AES-256-CBC key and IV, the plain text goes in as UTF-16LE and comes out
// as Base64. Doubles (the action times) are always kept as plain text.
//
// A value that cannot be read back (not Base64, does not decipher, does not
// parse as the type asked for) reads as the caller's default with one warning
// naming the key, and its stored text is copied into the store file's side
// table at once (KeyValueStore::KeepAside): when the game later writes that
// key, nothing the player owned is lost with it.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Multicast.h"

namespace platform {
class KeyValueStore;
}

class CPrefStore {
  public:
    CPrefStore() = delete;

    // The backing store, owned by the app; null detaches. Attaching derives
    // the cipher state of every stored key up front (in parallel), so the
    // first reads of a run do not each pay for the key derivation.
    static void Attach(platform::KeyValueStore* store);
    static platform::KeyValueStore* Store() { return store_; }
    // The two cipher constants (settings of the game configuration). Changing
    // them makes every enciphered value unreadable, so they are set once.
    static void SetSalts(int32_t salt, const std::array<uint8_t, 13>& pbkdf2Salt);

    static void useRijndael(bool on) { _useRijndael = on; }
    static bool IsCipherOn() { return _useRijndael; }

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes what changed to disk; inside an action, once when it ends.
    static void Save();
    // Raised at the start of every Save(), so what the game keeps in memory
    // and must not lose (the board record) reaches the disk in the same write
    // as the balances that paid for it.
    static inline Multicast<> beforeSave;

    // A player action (a purchase, a claim, a reward, a sale) changes several
    // values: its debit, what it bought, its credits. Every Save() asked for
    // between BeginAction and the matching EndAction is gathered into one
    // write when the outermost action ends, and whatever else it changed is
    // written with it, so a crash leaves the game before or after the action,
    // never between. Actions nest.
    static void BeginAction();
    static void EndAction();
    class Action {
      public:
        Action() { BeginAction(); }
        ~Action() { EndAction(); }
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;
    };

    static void SetInt(const std::string& key, int32_t value);
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetBool(const std::string& key, bool value);
    // True only when the stored int is exactly 1.
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static void SetFloat(const std::string& key, float value);
    // A missing or unreadable value gives the default after the same text
    // step as a stored float (cut to 7 significant digits).
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetLong(const std::string& key, int64_t value);
    static int64_t GetLong(const std::string& key, int64_t defaultValue = 0);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetDouble(const std::string& key, double value);
    // 0 when the stored text is empty.
    static double GetDouble(const std::string& key, double defaultValue = 0);

    // Every key with its plain value as text, for the state dump. A value that
    // does not decipher is shown as its stored text behind a marker.
    static std::map<std::string, std::string> DumpPlain();
    static constexpr std::string_view UNREADABLE_MARK = "(unreadable) ";

    // The float text: at most 7 significant digits, exponent form (with sign
    // and at least two digits) from 10 million up or below 0.0001. Independent
    // of the C locale.
    static std::string FloatToText(float value);
    static std::optional<float> ParseFloat(std::string_view text);
    // The shortest text that reads back to the same double (plain digits
    // unless the exponent form is shorter).
    static std::string DoubleToText(double value);
    static std::optional<double> ParseDouble(std::string_view text);

  private:
    // The salts and the cipher cache live in PrefCipher.
    static inline bool _useRijndael = false;
    static inline int actionDepth_ = 0;
    static inline bool savePending_ = false;
    static inline bool inBeforeSave_ = false;
    static inline platform::KeyValueStore* store_ = nullptr;
};
