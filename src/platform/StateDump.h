#pragma once
// The state dump of the test interface: one JSON object to which every part
// of the game adds its own members. A section belongs to an owner object and
// disappears with it.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Handle.h"

namespace platform {

class Object;

class StateDump {
  public:
    using Section = std::function<nlohmann::json()>;
    // Adds (or replaces) the member `name`.
    void Add(Object& owner, std::string name, Section section);
    nlohmann::json Build() const;
    // Writes the dump; false (and a warning) when the file cannot be written.
    bool Write(const std::string& path) const;

  private:
    struct Entry {
        Handle<Object> owner;
        std::string name;
        Section section;
    };
    std::vector<Entry> sections_;
};

}  // namespace platform
