// The remote JSON handler: the body of the one web fetch at start comes from
// outside the game, so any bytes at all must be stored or ignored within the
// handler's limits (only its six keys, only short values), never crash.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "platform/KeyValueStore.h"
#include "shell/GTil.h"

using platform::KeyValueStore;

namespace {

FuzzStore* env = nullptr;

size_t Characters(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xc0) != 0x80;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    static FuzzStore holder("remote");
    env = &holder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const int stored = GTil::StoreAnswer(body, *env->store);
    FUZZ_REQUIRE(stored >= 0 && stored <= static_cast<int>(GTil::KEYS.size()));

    int found = 0;
    for (const char* key : GTil::KEYS) {
        if (!env->store->HasKey(key)) continue;
        ++found;
        const auto* value = env->store->Find(key);
        FUZZ_REQUIRE(value != nullptr && std::holds_alternative<std::string>(*value));
        FUZZ_REQUIRE(Characters(std::get<std::string>(*value)) <= GTil::MAX_VALUE_CHARACTERS);
    }
    FUZZ_REQUIRE(found == stored);
    FUZZ_REQUIRE(env->store->Keys().size() == static_cast<size_t>(found));
    env->store->DeleteAll();
    return 0;
}
