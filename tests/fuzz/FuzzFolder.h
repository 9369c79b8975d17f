#pragma once
// A fuzz target's files: a folder of its own for the whole process, removed
// when the process ends, and a store opened in one.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/KeyValueStore.h"

struct FuzzFolder {
    std::filesystem::path path;
    explicit FuzzFolder(const std::string& name) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("bl-fuzz-" + name + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;
};

struct FuzzStore {
    FuzzFolder folder;  // first: it outlives the store
    std::unique_ptr<platform::KeyValueStore> store;
    explicit FuzzStore(const std::string& name) : folder(name) {
        store = platform::KeyValueStore::Open(folder.path).store;
        if (!store) std::abort();
    }
};
