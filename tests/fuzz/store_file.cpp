// The store file itself: whatever bytes stand where prefs.sqlite3 belongs
// (a damaged disk, a hand-edited database, one with triggers or views), the
// store opens, moved aside or not, takes the game's writes and gives them
// back after a restart, and keeps what it set aside.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "platform/KeyValueStore.h"

using platform::KeyValueStore;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    FuzzFolder folder("file");
    {
        std::ofstream out(folder.path / KeyValueStore::FILE_NAME, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        auto opened = KeyValueStore::Open(folder.path);
        FUZZ_REQUIRE(opened.store);
        KeyValueStore& store = *opened.store;
        for (const std::string& key : store.Keys()) {
            FUZZ_REQUIRE(store.Find(key) != nullptr);
            store.KeepAside(key);
        }
        store.SetInt("coin", 1234);
        store.SetString("saved_list_weapons", "{}");
        FUZZ_REQUIRE(store.Save());
    }
    auto reopened = KeyValueStore::Open(folder.path);
    FUZZ_REQUIRE(reopened.store);
    FUZZ_REQUIRE(reopened.store->GetInt("coin") == 1234);
    FUZZ_REQUIRE(reopened.store->GetString("saved_list_weapons") == "{}");
    return 0;
}
