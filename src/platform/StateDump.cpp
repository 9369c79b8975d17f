/*
 * Keeps named sections and calls them only when a dump is built, so the JSON shows that moment's
 * state.
 */
#include "platform/StateDump.h"

#include <fstream>

#include "platform/Log.h"
#include "platform/Object.h"

namespace platform {

void StateDump::Add(Object& owner, std::string name, Section section) {
    // Entries of dead owners are swept out here as well.
    std::erase_if(sections_, [&](const Entry& e) { return e.name == name || !e.owner; });
    sections_.push_back({Handle<Object>(&owner), std::move(name), std::move(section)});
}

nlohmann::json StateDump::Build() const {
    nlohmann::json out = nlohmann::json::object();
    for (const Entry& e : sections_) {
        if (e.owner) out[e.name] = e.section();
    }
    return out;
}

bool StateDump::Write(const std::string& path) const {
    std::ofstream file(path, std::ios::trunc);
    if (file) file << Build().dump(2) << '\n';
    // Tested again after writing, so a failed open and a failed write both end here.
    if (!file) {
        Log::Warn("could not write the state dump to {}", path);
        return false;
    }
    return true;
}

}  // namespace platform
