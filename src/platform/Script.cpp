/*
 * Turns script text into a list of commands, or into the error of the first bad line. Parse cuts
 * each line into words, picks a branch by the first word and checks the remaining words strictly,
 * so a surplus word is an error too. Target and Number do the shared reading and return nothing on
 * bad input, which Parse turns into a message with the line number. Nothing is executed here, and
 * commands read before an error are not returned.
 */
#include "platform/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/FloatChars.h"

namespace platform {
namespace {

std::optional<double> Number(const std::string& token) {
    if (token.empty()) return std::nullopt;
    const char* begin = token.data();
    // std::from_chars takes a minus sign but no plus, so the plus is skipped by hand.
    if (*begin == '+') ++begin;
#ifdef __EMSCRIPTEN__
    const auto value =
        ParseDouble(std::string_view(begin, static_cast<size_t>(token.data() + token.size() - begin)));
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
#else
    double value = 0;
    auto [end, ec] = std::from_chars(begin, token.data() + token.size(), value);
    // The whole token must be used up, so "5s" fails; "inf" and "nan" parse as numbers and are
    // turned away by the finite check.
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) return std::nullopt;
    return value;
#endif
}

// Reads one target from tokens[i...]; advances i.
std::optional<ScriptTarget> Target(const std::vector<std::string>& tokens, size_t& i) {
    if (i >= tokens.size()) return std::nullopt;
    // A lone "@" has no name; it falls through to the coordinates and fails there as a number.
    if (tokens[i].size() > 1 && tokens[i][0] == '@') return ScriptTarget{tokens[i++].substr(1), {}};
    if (i + 1 >= tokens.size()) return std::nullopt;
    auto x = Number(tokens[i]), y = Number(tokens[i + 1]);
    if (!x || !y) return std::nullopt;
    const Vec2 point{static_cast<float>(*x), static_cast<float>(*y)};
    // A finite double can still be past float range and reach the camera as infinity.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return std::nullopt;
    // The index moves only on success, by one word for a name and two for a point. For "drag @a 10
    // 20" it goes 1, 2, 4, which equals the word count, so the line is accepted.
    i += 2;
    return ScriptTarget{{}, point};
}

}  // namespace

std::variant<std::vector<ScriptCommand>, ScriptError> Script::Parse(const std::string& text) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number matches the line in the text.
        ++lineNo;
        // The cut is made before the split into words, so neither a name nor a file name can
        // contain '#'.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> tokens;
        // Splitting on whitespace also drops the carriage return of a Windows line ending, and
        // means a file name cannot contain spaces.
        for (std::string w; words >> w;) tokens.push_back(w);
        if (tokens.empty()) continue;

        const std::string& verb = tokens[0];
        // Wait is the starting kind, so the wait branch sets only the seconds; the other branches
        // replace it.
        ScriptCommand cmd{ScriptCommand::Kind::Wait, lineNo, 0, {}, {}, {}};
        auto fail = [&](const std::string& why) { return ScriptError{lineNo, why}; };
        size_t i = 1;
        if (verb == "wait") {
            auto s = tokens.size() == 2 ? Number(tokens[1]) : std::nullopt;
            if (!s || *s < 0) return fail("wait takes one number of seconds, 0 or more");
            cmd.seconds = *s;
        } else if (verb == "tap") {
            cmd.kind = ScriptCommand::Kind::Tap;
            auto t = Target(tokens, i);
            // The index must have reached the end, or words are left over: "tap 10 20 30" stops at
            // 3 of 4 and fails.
            if (!t || i != tokens.size()) return fail("tap takes @name or X Y");
            cmd.from = *t;
        } else if (verb == "drag") {
            cmd.kind = ScriptCommand::Kind::Drag;
            auto a = Target(tokens, i);
            auto b = a ? Target(tokens, i) : std::nullopt;
            if (!a || !b || i != tokens.size()) return fail("drag takes two targets (@name or X Y each)");
            cmd.from = *a;
            cmd.to = *b;
        } else if (verb == "key") {
            const bool letter =
                tokens.size() == 2 && tokens[1].size() == 1 && tokens[1][0] >= 'a' && tokens[1][0] <= 'z';
            if (tokens.size() != 2 || (tokens[1] != "back" && !letter))
                return fail("key takes 'back' or one lower-case letter");
            cmd.kind = letter ? ScriptCommand::Kind::Key : ScriptCommand::Kind::KeyBack;
            if (letter) cmd.key = tokens[1][0];
        } else if (verb == "dismiss") {
            if (tokens.size() != 1) return fail("dismiss takes nothing");
            cmd.kind = ScriptCommand::Kind::Dismiss;
        } else if (verb == "pause" || verb == "resume" || verb == "quit") {
            if (tokens.size() != 1) return fail(verb + " takes nothing");
            cmd.kind = verb == "pause"    ? ScriptCommand::Kind::Pause
                       : verb == "resume" ? ScriptCommand::Kind::Resume
                                          : ScriptCommand::Kind::Quit;
        } else if (verb == "clock") {
            // The sign is required: "clock 60" is refused, while "clock -60" stores -60 seconds.
            // Reading the first character is fine because the split yields no empty words.
            auto s = tokens.size() == 2 && (tokens[1][0] == '+' || tokens[1][0] == '-') ? Number(tokens[1])
                                                                                        : std::nullopt;
            if (!s) return fail("clock takes +SECONDS or -SECONDS");
            cmd.kind = ScriptCommand::Kind::Clock;
            cmd.seconds = *s;
        } else if (verb == "dump" || verb == "shot") {
            if (tokens.size() != 2) return fail(verb + " takes one file name");
            cmd.kind = verb == "dump" ? ScriptCommand::Kind::Dump : ScriptCommand::Kind::Shot;
            cmd.path = tokens[1];
        } else {
            return fail("unknown command '" + verb + "'");
        }
        commands.push_back(std::move(cmd));
    }
    return commands;
}

}  // namespace platform
