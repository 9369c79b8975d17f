#pragma once
// What a value read from outside (an imported save) may be, key by key, by
// the rules the game itself keeps for its store: counters within their
// ranges, balances and prices finite and not below zero, flags 0 or 1, times
// finite, the board record a JSON object. A key the game does not know is
// taken as long as it is short plain text, so a save made by a later version
// with a few more keys still comes in.
#include <optional>
#include <string>

namespace Dravik {

class SaveRules {
  public:
    SaveRules() = delete;

    static constexpr size_t MAX_TEXT = 4096;       // an unknown key's value
    static constexpr size_t MAX_RECORD = 1 << 20;  // the board record

    // Why the plain text cannot stand as the key's value; nothing when it can.
    static std::optional<std::string> Problem(const std::string& key, const std::string& text);
    // Keys stored as plain double text (the action times), never enciphered.
    static bool IsTimeKey(const std::string& key);
    // Keys that belong to this machine (the window's place), never exported.
    static bool IsMachineKey(const std::string& key);
};

}  // namespace Dravik
