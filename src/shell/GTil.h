#pragma once
// Fetches one small JSON text from the configured web address when the
// screen fader starts, and copies six of its values into the platform
// preferences as plain text. Nothing in the game reads them; the fetch never
// affects play, so every failure (no address, no network, an error answer, an
// empty, oversized or unreadable body, a slow server) is simply logged.
//
// The request runs off the main thread and is polled from the frame loop on
// its owner: if the owner goes first (a scene change), the request is stopped
// and nothing is stored.
#include <array>
#include <cstddef>
#include <string>

#include "platform/WebGet.h"

namespace platform {
class KeyValueStore;
class Object;
}  // namespace platform

class GTil {
  public:
    GTil() = delete;

    static constexpr std::array<const char*, 6> KEYS = {"ba", "ia", "ra", "bi", "ii", "ri"};
    // Longer values are not stored: the text comes from outside the game.
    static constexpr size_t MAX_VALUE_CHARACTERS = 256;

    struct Settings {
        std::string url;  // empty: no fetch
        platform::KeyValueStore* store = nullptr;
        platform::WebGet::Settings web;
    };
    // Set by the app from the game configuration and its store.
    static Settings settings;

    // Starts PushInfo for the configured address on `owner`.
    static void Init(platform::Object& owner);
    static void PushInfo(platform::Object& owner, const std::string& url);

    // Copies the listed members of a fetched body into `store`: only when the
    // body is a JSON object, and only members that are a string or a number
    // of at most MAX_VALUE_CHARACTERS characters. Returns how many it stored.
    static int StoreAnswer(const std::string& body, platform::KeyValueStore& store);
};

inline GTil::Settings GTil::settings{};
