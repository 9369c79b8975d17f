// The saved board record ("saved_list_weapons"): a damaged save is any text
// at all. The reader either refuses it or gives back the entries it could
// read, each member exactly as stored (or its default when missing); what it
// gives back is written and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "store/SaveObject.h"

using Json = nlohmann::json;

namespace {

// A member the reader accepted as `value` must be missing (the default) or
// be that very whole number.
bool IntAsStored(const Json& entry, const char* name, int value, int fallback) {
    const auto it = entry.find(name);
    if (it == entry.end()) return value == fallback;
    if (it->is_number_unsigned()) return it->get<uint64_t>() == static_cast<uint64_t>(value) && value >= 0;
    return it->is_number_integer() && it->get<int64_t>() == value;
}

bool BoolAsStored(const Json& entry, const char* name, bool value) {
    const auto it = entry.find(name);
    return it == entry.end() ? !value : it->is_boolean() && it->get<bool>() == value;
}

// The entries of one list the reader accepted, in order: a subsequence of
// the stored ones, each matching its stored members.
template <typename Record, typename Matches>
bool AcceptedInOrder(const Json& record, const char* list, const std::vector<Record>& accepted,
                     Matches matches) {
    const auto it = record.find(list);
    if (it == record.end()) return accepted.empty();
    size_t next = 0;
    for (const Json& entry : *it) {
        if (next < accepted.size() && entry.is_object() && matches(entry, accepted[next])) ++next;
    }
    return next == accepted.size();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const auto save = SaveObject::FromJson(text, &problems);
    const Json record = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!save) {
        FUZZ_REQUIRE(problems.empty());
        return 0;
    }
    FUZZ_REQUIRE(record.is_object());

    const WeaponObject noWeapon;
    FUZZ_REQUIRE(
        AcceptedInOrder(record, "weaponsList", save->weaponsList, [&](const Json& e, const WeaponObject& w) {
            return IntAsStored(e, "level", w.level, noWeapon.level) &&
                   IntAsStored(e, "durability", w.durability, noWeapon.durability) &&
                   BoolAsStored(e, "shooting", w.shooting) &&
                   IntAsStored(e, "placeIndex", w.placeIndex, noWeapon.placeIndex) &&
                   IntAsStored(e, "socketIndex", w.socketIndex, noWeapon.socketIndex);
        }));
    const CrateObject noCrate;
    FUZZ_REQUIRE(
        AcceptedInOrder(record, "cratesList", save->cratesList, [&](const Json& e, const CrateObject& c) {
            return IntAsStored(e, "weaponLevel", c.weaponLevel, noCrate.weaponLevel) &&
                   IntAsStored(e, "placeIndex", c.placeIndex, noCrate.placeIndex);
        }));
    // Every stored entry is either read or reported.
    size_t stored = 0;
    for (const char* list : {"weaponsList", "cratesList"}) {
        if (record.contains(list)) stored += record.at(list).size();
    }
    FUZZ_REQUIRE(save->weaponsList.size() + save->cratesList.size() + problems.size() == stored);

    const std::string written = save->ToJson();
    std::vector<std::string> again;
    const auto back = SaveObject::FromJson(written, &again);
    FUZZ_REQUIRE(back && again.empty());
    FUZZ_REQUIRE(back->weaponsList == save->weaponsList && back->cratesList == save->cratesList);
    FUZZ_REQUIRE(back->ToJson() == written);
    return 0;
}
