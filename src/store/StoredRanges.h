#pragma once
// The range every stored value the game acts on must fall in. The store is a
// file on the player's machine: a hand-edited or damaged value must never
// hang the start (a board of two billion cells), overflow a level, or make
// every purchase free (a NaN balance). The typed getters of CPrefStore check
// each value they read against its key's rule; one outside it reads as the
// rule says (the key's default, or the nearest value inside), with one
// warning, and its stored text is kept aside like an unreadable value.
// Floats and doubles are never NaN or infinite, whatever the key.
#include <optional>
#include <string_view>

class StoredRanges {
  public:
    StoredRanges() = delete;

    enum class Outside { Default, Nearest };
    struct Rule {
        double lo;
        double hi;
        Outside outside;
    };

    // The rule for a key; none for keys the game only tests for 1 (flags),
    // for texts, and for keys it does not know.
    static std::optional<Rule> For(std::string_view key);

    // Levels come from the content, which the store does not read itself;
    // until the game says, any level up to MAX_LEVELS is let be.
    static void SetWeaponLevels(int levels);

    static constexpr int MAX_LEVELS = 1000;
    // Walls past the content's last come back again and again; a level this
    // high is far past any play yet leaves room for every sum made with it.
    static constexpr int MAX_WALL_LEVEL = 1'000'000;
    // The merge board starts with 4 cells and every cell bonus of the level
    // schedule adds one: 13 in all.
    static int MaxPlaces();
};
