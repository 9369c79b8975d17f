// The import of a save file. The text may be anything a player could hand
// the game: a refused file changes nothing in the store, an accepted one
// holds only values the store's rules allow, and once applied it exports to
// the same values again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "store/CPrefStore.h"
#include "store/SaveFile.h"
#include "store/SaveRules.h"

using Dravik::SaveFile;
using Dravik::SaveRules;

namespace {

struct Env {
    FuzzStore files{"import"};
    Env() {
        CPrefStore::Attach(files.store.get());
        CPrefStore::useRijndael(true);
    }
    ~Env() { CPrefStore::Attach(nullptr); }
};

Env* env = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    env = new Env();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CPrefStore::DeleteAll();
    CPrefStore::SetInt("wall_level", 3);
    const auto before = CPrefStore::DumpPlain();

    const auto read = SaveFile::Read(text);
    if (const auto* problem = std::get_if<std::string>(&read)) {
        FUZZ_REQUIRE(!problem->empty() && problem->find('\n') == std::string::npos);
        FUZZ_REQUIRE(CPrefStore::DumpPlain() == before);
        return 0;
    }
    const auto& contents = std::get<SaveFile::Contents>(read);
    for (const auto& [key, value] : contents.values) FUZZ_REQUIRE(!SaveRules::Problem(key, value));
    for (const auto& [key, value] : contents.times) FUZZ_REQUIRE(!SaveRules::Problem(key, value));
    SaveFile::Apply(contents);
    const SaveFile::Contents back = SaveFile::FromStore();
    FUZZ_REQUIRE(back.values == contents.values);
    FUZZ_REQUIRE(back.times.size() == contents.times.size());
    return 0;
}
