// The test interface's script reader: any text, from any file a tester
// names, either parses or names the line it stopped at.
#include "platform/Script.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "FuzzCheck.h"

using platform::ScriptCommand;
using platform::ScriptTarget;

namespace {

// A name wins over the point: when one is given, the point is not looked at. The name must be a
// single word, so "cell:0" passes and "cell 0" fails. Without a name both coordinates must be
// finite.
bool Usable(const ScriptTarget& target) {
    if (!target.name.empty()) return target.name.find_first_of(" \t\r\n") == std::string::npos;
    return std::isfinite(target.point.x) && std::isfinite(target.point.y);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Counting starts at 1 because text without a line break is still one line, even when empty.
    // "a\nb" gives 2, and a closing line break adds one more, so this is an upper bound for the
    // line numbers.
    int lines = 1;
    for (char c : text) lines += c == '\n';

    const auto parsed = platform::Script::Parse(text);
    if (const auto* error = std::get_if<platform::ScriptError>(&parsed)) {
        FUZZ_REQUIRE(error->line >= 1 && error->line <= lines);
        FUZZ_REQUIRE(!error->message.empty());
        return 0;
    }
    // Starting from 0 makes the first command's line at least 1. The strict comparison below then
    // demands file order and at most one command per line.
    int last = 0;
    for (const ScriptCommand& command : std::get<std::vector<ScriptCommand>>(parsed)) {
        FUZZ_REQUIRE(command.line > last && command.line <= lines);
        last = command.line;
        // Checked ahead of the switch, so it holds for each kind and not only for Wait.
        FUZZ_REQUIRE(std::isfinite(command.seconds));
        switch (command.kind) {
            case ScriptCommand::Kind::Wait:
                FUZZ_REQUIRE(command.seconds >= 0);
                break;
            case ScriptCommand::Kind::Tap:
                FUZZ_REQUIRE(Usable(command.from));
                break;
            case ScriptCommand::Kind::Drag:
                FUZZ_REQUIRE(Usable(command.from) && Usable(command.to));
                break;
            case ScriptCommand::Kind::Dump:
            case ScriptCommand::Kind::Shot:
                FUZZ_REQUIRE(!command.path.empty());
                break;
            default:
                break;
        }
    }
    return 0;
}
