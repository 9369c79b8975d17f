#pragma once
// The saved board: every weapon (on a cell or in a socket) and every unopened
// crate, as one JSON text in the preference store. The text is written with
// its members in a fixed order and no spaces, and read back by member name:
// a missing member keeps its default, an unknown one is ignored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct WeaponObject {
    int level = 0;  // one-based
    int durability = 0;
    bool shooting = false;
    int placeIndex = 0;   // the weapon's home cell
    int socketIndex = 0;  // -1 for none
    friend bool operator==(const WeaponObject&, const WeaponObject&) = default;
};

struct CrateObject {
    int weaponLevel = 0;  // level of the weapon inside, one-based
    int placeIndex = 0;
    friend bool operator==(const CrateObject&, const CrateObject&) = default;
};

struct SaveObject {
    // The store's keys of the saved board and of the last good one before it.
    static constexpr const char* KEY = "saved_list_weapons";
    static constexpr const char* BACKUP_KEY = "saved_list_weapons_backup";

    std::vector<WeaponObject> weaponsList;
    std::vector<CrateObject> cratesList;

    std::string ToJson() const;

    // Nothing when the text is not one JSON object whose lists are arrays.
    // An entry that is not an object, or whose member has the wrong type, is
    // left out and described in `problems` (when given): the rest of the
    // record still comes back.
    static std::optional<SaveObject> FromJson(std::string_view text,
                                              std::vector<std::string>* problems = nullptr);
};
