#include "store/SaveObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// An int member: missing keeps the default; anything but a whole number that
// fits an int spoils the entry.
bool ReadInt(const Json& entry, const char* name, int& out) {
    const auto it = entry.find(name);
    if (it == entry.end()) return true;
    // Unsigned first: is_number_integer() holds for unsigned numbers too, and
    // one above INT64_MAX would wrap through int64_t into a small negative.
    if (it->is_number_unsigned()) {
        const auto value = it->get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(value);
        return true;
    }
    if (it->is_number_integer()) {
        const auto value = it->get<int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(value);
        return true;
    }
    return false;
}

bool ReadBool(const Json& entry, const char* name, bool& out) {
    const auto it = entry.find(name);
    if (it == entry.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

// A list member: missing is an empty list; present it must be an array.
const Json* ListOf(const Json& record, const char* name, bool& shapeOk) {
    const auto it = record.find(name);
    if (it == record.end()) return nullptr;
    if (!it->is_array()) {
        shapeOk = false;
        return nullptr;
    }
    return &*it;
}

// A bad entry as a warning shows it. A hostile record can nest a value far
// deeper than dump() can recurse, or make it megabytes long: only an entry
// whose members are all plain values is written out, and then cut short.
std::string Brief(const Json& entry) {
    constexpr size_t LONGEST = 160;
    const bool flat =
        !entry.is_structured() ||
        std::none_of(entry.begin(), entry.end(), [](const Json& member) { return member.is_structured(); });
    if (!flat) return fmt::format("{} with {} members", entry.type_name(), entry.size());
    std::string text = entry.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > LONGEST) text = text.substr(0, LONGEST) + "...";
    return text;
}

}  // namespace

std::string SaveObject::ToJson() const {
    // Written by hand rather than through a JSON tree or a format string: the
    // record is written (and compared) at every write of the store to disk,
    // several times a second while weapons shoot. The text is what a JSON
    // writer gives.
    constexpr std::string_view WEAPON_FIELDS[] = {
        "{\"level\":", ",\"durability\":", ",\"shooting\":", ",\"placeIndex\":", ",\"socketIndex\":"};
    constexpr std::string_view CRATE_FIELDS[] = {"{\"weaponLevel\":", ",\"placeIndex\":"};
    std::string out;
    out.reserve(32 + weaponsList.size() * 88 + cratesList.size() * 32);
    const auto number = [&out](int value) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, end);
    };
    out += "{\"weaponsList\":[";
    for (size_t i = 0; i < weaponsList.size(); ++i) {
        const WeaponObject& w = weaponsList[i];
        if (i) out += ',';
        out += WEAPON_FIELDS[0];
        number(w.level);
        out += WEAPON_FIELDS[1];
        number(w.durability);
        out += WEAPON_FIELDS[2];
        out += w.shooting ? "true" : "false";
        out += WEAPON_FIELDS[3];
        number(w.placeIndex);
        out += WEAPON_FIELDS[4];
        number(w.socketIndex);
        out += '}';
    }
    out += "],\"cratesList\":[";
    for (size_t i = 0; i < cratesList.size(); ++i) {
        const CrateObject& c = cratesList[i];
        if (i) out += ',';
        out += CRATE_FIELDS[0];
        number(c.weaponLevel);
        out += CRATE_FIELDS[1];
        number(c.placeIndex);
        out += '}';
    }
    out += "]}";
    return out;
}

std::optional<SaveObject> SaveObject::FromJson(std::string_view text, std::vector<std::string>* problems) {
    const Json record = Json::parse(text.begin(), text.end(), nullptr, false);
    if (record.is_discarded() || !record.is_object()) return std::nullopt;
    bool shapeOk = true;
    const Json* weapons = ListOf(record, "weaponsList", shapeOk);
    const Json* crates = ListOf(record, "cratesList", shapeOk);
    if (!shapeOk) return std::nullopt;

    auto report = [problems](std::string line) {
        if (problems) problems->push_back(std::move(line));
    };
    SaveObject save;
    if (weapons) {
        for (size_t i = 0; i < weapons->size(); ++i) {
            const Json& entry = (*weapons)[i];
            WeaponObject w;
            const bool ok =
                entry.is_object() && ReadInt(entry, "level", w.level) &&
                ReadInt(entry, "durability", w.durability) && ReadBool(entry, "shooting", w.shooting) &&
                ReadInt(entry, "placeIndex", w.placeIndex) && ReadInt(entry, "socketIndex", w.socketIndex);
            if (ok) {
                save.weaponsList.push_back(w);
            } else {
                report(fmt::format("weapon entry {} is not a weapon record: {}", i, Brief(entry)));
            }
        }
    }
    if (crates) {
        for (size_t i = 0; i < crates->size(); ++i) {
            const Json& entry = (*crates)[i];
            CrateObject c;
            const bool ok = entry.is_object() && ReadInt(entry, "weaponLevel", c.weaponLevel) &&
                            ReadInt(entry, "placeIndex", c.placeIndex);
            if (ok) {
                save.cratesList.push_back(c);
            } else {
                report(fmt::format("crate entry {} is not a crate record: {}", i, Brief(entry)));
            }
        }
    }
    return save;
}
