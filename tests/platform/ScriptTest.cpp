/*
 * Checks the parser that turns script text into a list of commands, or into an error carrying a
 * line number and a message. The result is a variant, so a test first asserts which alternative it
 * holds and only then reads it. One bad line is enough to turn the whole script into an error.
 */
#include <gtest/gtest.h>

#include "platform/Script.h"

using namespace platform;
using K = ScriptCommand::Kind;

TEST(ScriptTest, ReadsEveryCommand) {
    const auto parsed = Script::Parse(
        "wait 2.5   # settle\n"
        "\n"
        "tap @buy\n"
        "tap 540 1700\n"
        "drag @cell:0 @cell:1\n"
        "drag 10 20 @trash\n"
        "key back\n"
        "pause\nresume\n"
        "clock +600\nclock -3600\n"
        "dump state.json\nshot picture.png\nquit\n"
        "dismiss\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptCommand>>(parsed));
    const auto& c = std::get<std::vector<ScriptCommand>>(parsed);
    // Fifteen lines give fourteen commands: the blank line adds none, and the trailing comment on
    // the first is dropped.
    ASSERT_EQ(c.size(), 14u);
    EXPECT_EQ(c[0].kind, K::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 2.5);
    EXPECT_EQ(c[1].from.name, "buy");
    EXPECT_EQ(c[1].line, 3);
    EXPECT_EQ(c[2].from.point, (Vec2{540, 1700}));
    EXPECT_EQ(c[3].from.name, "cell:0");
    EXPECT_EQ(c[3].to.name, "cell:1");
    EXPECT_EQ(c[4].from.point, (Vec2{10, 20}));
    EXPECT_EQ(c[4].to.name, "trash");
    EXPECT_EQ(c[5].kind, K::KeyBack);
    EXPECT_EQ(c[8].kind, K::Clock);
    // The sign is part of the syntax and ends up in seconds, so a clock step can go backwards.
    EXPECT_DOUBLE_EQ(c[8].seconds, 600);
    EXPECT_DOUBLE_EQ(c[9].seconds, -3600);
    EXPECT_EQ(c[10].path, "state.json");
    EXPECT_EQ(c[11].kind, K::Shot);
    EXPECT_EQ(c[12].kind, K::Quit);
    EXPECT_EQ(c[13].kind, K::Dismiss);
}

TEST(ScriptTest, ALetterKeyIsAKeyOfItsOwn) {
    const auto parsed = Script::Parse("key m\nkey back\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptCommand>>(parsed));
    const auto& c = std::get<std::vector<ScriptCommand>>(parsed);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].kind, K::Key);
    EXPECT_EQ(c[0].key, 'm');
    // The word back has a kind to itself, while a single lower-case letter shares the kind Key and
    // is told apart by its key field.
    EXPECT_EQ(c[1].kind, K::KeyBack);
}

TEST(ScriptTest, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"fly away", 1},
        {"wait\n", 1},
        {"wait -1", 1},
        {"wait 1\nwait soon", 2},
        {"wait nan", 1},
        {"wait 1e999", 1},
        {"tap", 1},
        {"tap @", 1},
        {"tap 10", 1},
        {"tap 1e39 5", 1},  // a double, but past float range
        {"drag @a 5 -1e39", 1},
        {"tap @a @b", 1},
        {"drag @a", 1},
        {"dismiss @a", 1},
        {"drag 1 2 3", 1},
        {"key escape", 1},
        {"key M", 1},
        {"key mm", 1},
        {"key 1", 1},
        {"pause now", 1},
        {"clock 600", 1},
        {"clock +", 1},
        {"dump", 1},
        {"shot a.png b.png", 1},
        {"# ok\n\n  \nquit\nquit 1", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = Script::Parse(c.text);
        // No partial list comes back: in the case with two waits the first is valid, yet the
        // result is still the error.
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed));
        EXPECT_EQ(std::get<ScriptError>(parsed).line, c.line);
        EXPECT_FALSE(std::get<ScriptError>(parsed).message.empty());
    }
}
