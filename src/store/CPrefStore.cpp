/*
 * Reads and writes typed preferences over one attached key-value store. Setters turn a value into
 * text, or into a plain integer while the cipher is off; getters go back through ReadText() or
 * ReadInt(), parse, and for ints, floats and doubles apply the key's range. A value that cannot be
 * used is reported and replaced by the default or, under some range rules, by the nearest allowed
 * value. Without a store, setters only warn and getters return defaults. Save() is put off while
 * an action is open.
 */
#include "store/CPrefStore.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <type_traits>
#include <vector>

#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "store/PrefCipher.h"
#include "store/PrefText.h"
#include "store/StoredRanges.h"

using platform::KeyValueStore;
using platform::Log;

namespace {

// Keys already reported as unreadable: one warning per key per run is enough.
std::set<std::string>& Reported() {
    static std::set<std::string> reported;
    return reported;
}

// The stored text is copied aside in the store file the moment it is found
// unreadable, so the game writing that key later loses nothing.
void ReportUnreadable(KeyValueStore* store, const std::string& key, std::string_view why,
                      std::string_view instead = "the default") {
    // Kept aside every time (the same text once): another bad value under
    // the same key later in the run is worth keeping too.
    if (store != nullptr) store->KeepAside(key);
    // insert() reports false for a key that is already in the set, which silences later warnings
    // but not the copy made above.
    if (!Reported().insert(key).second) return;
    Log::Warn("preference \"{}\" cannot be read ({}); using {} and keeping the stored text aside", key, why,
              instead);
}

void ReportNoStore() {
    static bool reported = false;
    if (reported) return;
    reported = true;
    Log::Warn("the preference store is used before it was opened; values are not kept");
}

// Missing and Unreadable both end in a default; the difference is that Unreadable has already been
// reported.
enum class Read { Missing, Unreadable, Ok };

// The plain text under a key, following the cipher switch.
Read ReadText(KeyValueStore* store, bool cipherOn, const std::string& key, std::string& out) {
    const auto* value = store != nullptr ? store->Find(key) : nullptr;
    // A key that was never written is an ordinary case, so it raises no warning.
    if (value == nullptr) return Read::Missing;
    const auto* text = std::get_if<std::string>(value);
    if (text == nullptr) {
        ReportUnreadable(store, key, "an integer where a text was expected");
        return Read::Unreadable;
    }
    if (!cipherOn) {
        out = *text;
        return Read::Ok;
    }
    std::string_view why;
    auto plain = PrefCipher::Decipher(key, *text, why);
    if (!plain) {
        ReportUnreadable(store, key, why);
        return Read::Unreadable;
    }
    out = std::move(*plain);
    return Read::Ok;
}

// A number read back under `key`, held to the key's range: NaN and the
// infinities never pass, and a value outside the range reads as the rule says.
template <typename Number>
Number InRange(KeyValueStore* store, const std::string& key, Number value, Number defaultValue) {
    const auto rule = StoredRanges::For(key);
    if constexpr (std::is_floating_point_v<Number>) {
        // Comes before the range test because a key without a rule returns there at once,
        // infinities included, and clamp() would hand a NaN back unchanged.
        if (!std::isfinite(value)) {
            ReportUnreadable(store, key, "not a finite number");
            return defaultValue;
        }
    }
    if (!rule || (value >= rule->lo && value <= rule->hi)) return value;
    if (rule->outside == StoredRanges::Outside::Default) {
        ReportUnreadable(store, key, "out of range");
        return defaultValue;
    }
    // With a range of 0 to 100, a stored 250 reads as 100 and -5 reads as 0. The comparison is
    // made in double for every number type, as the bounds are shared.
    const auto nearest = static_cast<Number>(std::clamp(static_cast<double>(value), rule->lo, rule->hi));
    ReportUnreadable(store, key, "out of range", "the nearest value in range");
    return nearest;
}

// Null when missing or unreadable (the latter reported).
std::optional<int32_t> ReadInt(KeyValueStore* store, bool cipherOn, const std::string& key) {
    const auto* value = store != nullptr ? store->Find(key) : nullptr;
    if (value == nullptr) return std::nullopt;
    // The cipher switch decides which stored type is expected: SetInt() writes a real integer when
    // it is off and enciphered digits when it is on. A value left from the other setting is
    // reported, not converted.
    if (!cipherOn) {
        if (const auto* number = std::get_if<int32_t>(value)) return *number;
        ReportUnreadable(store, key, "a text where an integer was expected");
        return std::nullopt;
    }
    std::string text;
    if (ReadText(store, cipherOn, key, text) != Read::Ok) return std::nullopt;
    const auto number = PrefText::ParseInteger<int32_t>(text);
    if (!number) ReportUnreadable(store, key, "not an integer");
    return number;
}

}  // namespace

void CPrefStore::Attach(KeyValueStore* store) {
    store_ = store;
    PrefCipher::WarmUp(store_);
}

void CPrefStore::SetSalts(int32_t newSalt, const std::array<uint8_t, 13>& newPbkdf2Salt) {
    PrefCipher::SetSalts(newSalt, newPbkdf2Salt);
    // Repeated with the new salts, since an earlier Attach() ran it with the old ones. In the
    // other order Attach() runs it again with the store.
    PrefCipher::WarmUp(store_);
}

bool CPrefStore::HasKey(const std::string& key) {
    return store_ != nullptr && store_->HasKey(key);
}

void CPrefStore::DeleteKey(const std::string& key) {
    if (store_ == nullptr) return ReportNoStore();
    store_->DeleteKey(key);
}

void CPrefStore::DeleteAll() {
    if (store_ == nullptr) return ReportNoStore();
    store_->DeleteAll();
}

void CPrefStore::BeginAction() {
    ++actionDepth_;
}

void CPrefStore::EndAction() {
    // Actions nest, and only the call that takes the depth from 1 to 0 goes on to save. A call
    // without a matching BeginAction() returns here, so the depth cannot drop below zero.
    if (actionDepth_ == 0 || --actionDepth_ > 0) return;
    // Whatever the action changed is written, whether or not it asked for a
    // save: a boost's end time set by a video's reward is as much the
    // player's as a balance.
    const bool changed = store_ != nullptr && store_->HasUnsavedChanges();
    if (savePending_ || changed) {
        savePending_ = false;
        // The depth is already 0, so this call goes through instead of setting savePending_ again.
        Save();
    }
}

void CPrefStore::Save() {
    if (store_ == nullptr) return ReportNoStore();
    // Several saves inside one action fold into one at its end, and beforeSave is not raised until
    // then either.
    if (actionDepth_ > 0) {
        savePending_ = true;
        return;
    }
    // A listener that itself saves must not raise the event again.
    if (!inBeforeSave_) {
        inBeforeSave_ = true;
        beforeSave.Raise();
        inBeforeSave_ = false;
    }
    // A save made by a listener also gets here and goes to the store; the outer call then saves
    // again, with whatever later listeners have changed.
    store_->Save();
}

void CPrefStore::SetInt(const std::string& key, int32_t value) {
    if (store_ == nullptr) return ReportNoStore();
    if (_useRijndael) {
        store_->SetString(key, PrefCipher::Encipher(key, std::to_string(value)));
    } else {
        store_->SetInt(key, value);
    }
}

int32_t CPrefStore::GetInt(const std::string& key, int32_t defaultValue) {
    const auto number = ReadInt(store_, _useRijndael, key);
    // The caller's default is not held to the key's range; it is returned as given.
    return number ? InRange(store_, key, *number, defaultValue) : defaultValue;
}

void CPrefStore::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

bool CPrefStore::GetBool(const std::string& key, bool defaultValue) {
    const auto number = ReadInt(store_, _useRijndael, key);
    // Only 1 reads as true, so a stored 2 or -1 is false. No range rule is looked up for a bool.
    return number ? *number == 1 : defaultValue;
}

void CPrefStore::SetFloat(const std::string& key, float value) {
    // Going through SetString() means that a float is enciphered when the switch is on, unlike a
    // double.
    SetString(key, FloatToText(value));
}

float CPrefStore::GetFloat(const std::string& key, float defaultValue) {
    // The default goes through the same text as a stored float would.
    const std::string defaultText = FloatToText(defaultValue);
    // A default that the text form rounds thus comes back just as if it had been stored. If that
    // text does not parse, the raw default is used.
    const float fallback = ParseFloat(defaultText).value_or(defaultValue);
    std::string text;
    if (ReadText(store_, _useRijndael, key, text) != Read::Ok) return fallback;
    const auto value = ParseFloat(text);
    if (!value) ReportUnreadable(store_, key, "not a number");
    return value ? InRange(store_, key, *value, fallback) : fallback;
}

void CPrefStore::SetLong(const std::string& key, int64_t value) {
    // Kept as text even with the cipher off, so in that mode GetInt() reports such a key as
    // unreadable.
    SetString(key, std::to_string(value));
}

int64_t CPrefStore::GetLong(const std::string& key, int64_t defaultValue) {
    std::string text;
    if (ReadText(store_, _useRijndael, key, text) != Read::Ok) return defaultValue;
    // No range rule applies to a long: whatever parses as 64 bits is returned.
    const auto value = PrefText::ParseInteger<int64_t>(text);
    if (!value) ReportUnreadable(store_, key, "not an integer");
    return value.value_or(defaultValue);
}

void CPrefStore::SetString(const std::string& key, const std::string& value) {
    if (store_ == nullptr) return ReportNoStore();
    store_->SetString(key, _useRijndael ? PrefCipher::Encipher(key, value) : value);
}

std::string CPrefStore::GetString(const std::string& key, const std::string& defaultValue) {
    std::string text;
    return ReadText(store_, _useRijndael, key, text) == Read::Ok ? text : defaultValue;
}

void CPrefStore::SetDouble(const std::string& key, double value) {
    if (store_ == nullptr) return ReportNoStore();
    // Doubles pass the cipher by, and GetDouble() matches this by giving ReadText() a false
    // switch. The two have to change together, or stored doubles can no longer be read.
    store_->SetString(key, DoubleToText(value));
}

double CPrefStore::GetDouble(const std::string& key, double defaultValue) {
    std::string text;
    if (ReadText(store_, false, key, text) != Read::Ok) return defaultValue;
    // An empty text reads as 0 without a report, while a missing key has already returned the
    // default.
    if (text.empty()) return 0;
    const auto value = ParseDouble(text);
    if (!value) ReportUnreadable(store_, key, "not a number");
    return value ? InRange(store_, key, *value, defaultValue) : defaultValue;
}

// Reads the store directly and not through the getters, so an entry that cannot be deciphered is
// neither set aside nor logged and only appears marked in the result.
std::map<std::string, std::string> CPrefStore::DumpPlain() {
    std::map<std::string, std::string> dump;
    if (store_ == nullptr) return dump;
    for (const auto& key : store_->Keys()) {
        const auto* value = store_->Find(key);
        if (const auto* number = std::get_if<int32_t>(value)) {
            dump[key] = std::to_string(*number);
            continue;
        }
        const auto& stored = std::get<std::string>(*value);
        if (!_useRijndael) {
            dump[key] = stored;
            continue;
        }
        std::string_view why;
        // Nothing in an entry tells whether it was enciphered, so deciphering is tried first and
        // the plain number test only after it fails.
        if (auto plain = PrefCipher::Decipher(key, stored, why)) {
            dump[key] = std::move(*plain);
        } else if (stored.empty() || ParseDouble(stored)) {
            dump[key] = stored;  // a double: these are never enciphered
        } else {
            dump[key] = std::string(UNREADABLE_MARK) + stored;
        }
    }
    return dump;
}

// This and the three conversions after it forward to PrefText, so the getters, the setters and
// DumpPlain() agree on one text form.
std::string CPrefStore::FloatToText(float value) {
    return PrefText::FloatToText(value);
}

std::optional<float> CPrefStore::ParseFloat(std::string_view text) {
    return PrefText::ParseFloat(text);
}

std::string CPrefStore::DoubleToText(double value) {
    return PrefText::DoubleToText(value);
}

std::optional<double> CPrefStore::ParseDouble(std::string_view text) {
    return PrefText::ParseDouble(text);
}
