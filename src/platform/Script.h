#pragma once
// The test interface's script: one command per line, '#' starts a comment.
//   wait S | tap TARGET | drag TARGET TARGET | key back | dismiss | pause | resume | quit
//   clock +S / clock -S | dump FILE | shot FILE
// A TARGET is @name (a named object, "panel.control" for a panel's control) or
// two logical canvas coordinates "X Y".
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Math.h"

namespace platform {

struct ScriptTarget {
    std::string name;  // empty: use the point
    Vec2 point;
};

struct ScriptCommand {
    enum class Kind { Wait, Tap, Drag, KeyBack, Key, Dismiss, Pause, Resume, Quit, Clock, Dump, Shot };
    Kind kind;
    int line = 0;
    double seconds = 0;     // wait, clock
    ScriptTarget from, to;  // tap uses from
    std::string path;       // dump, shot
    char key = 0;           // key: a lower-case letter
};

struct ScriptError {
    int line;
    std::string message;
};

class Script {
  public:
    // Parses a whole script; the first bad line is reported with its number.
    static std::variant<std::vector<ScriptCommand>, ScriptError> Parse(const std::string& text);
};

}  // namespace platform
