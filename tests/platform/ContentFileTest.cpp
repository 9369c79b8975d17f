/*
 * Checks how JSON content is read through typed accessors and what a reader is told when a field
 * is wrong. A text or a file is parsed into a root node, from which objects and arrays lead to
 * deeper fields while the path is tracked. Failures arrive as ContentFile::Error, and its message
 * has to name the source and the exact field, so the tests compare texts and not just the fact of
 * an error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "KeyValueStoreFixture.h"
#include "platform/ContentFile.h"

using platform::ContentFile;

namespace {

// Good and bad fields side by side: "big" is a valid whole number above the int limit of
// 2147483647, and walls[1] holds a text where walls[0] holds a number. The error cases below
// depend on these.
const char* const SAMPLE = R"({
  "count": 5, "ratio": 2.5, "name": "wall", "on": true, "big": 4000000000,
  "salt": [1, 2, 255],
  "walls": [ {"health": 10}, {"health": "lots"} ],
  "tuning": { "speed": { "max": 3 } },
  "extra": { "anything": [null] }
})";

TEST(ContentFileTest, ReadsTypedFieldsAtAnyDepth) {
    const auto file = ContentFile::Parse(SAMPLE, "sample.json");
    const auto root = file.Root();
    EXPECT_EQ(root.Int("count"), 5);
    EXPECT_FLOAT_EQ(root.Float("ratio"), 2.5f);
    EXPECT_FLOAT_EQ(root.Float("count"), 5.0f);  // a whole number is a number too
    EXPECT_EQ(root.String("name"), "wall");
    EXPECT_TRUE(root.Bool("on"));
    // 255 is the highest value a byte can take, so the upper bound is covered here.
    EXPECT_EQ(root.Bytes("salt"), (std::vector<uint8_t>{1, 2, 255}));
    EXPECT_EQ(root.Array("walls").Size(), 2u);
    EXPECT_EQ(root.Array("walls").At(0).Int("health"), 10);
    EXPECT_EQ(root.Object("tuning").Object("speed").Int("max"), 3);
    // Has answers for an absent field without throwing, unlike the typed reads.
    EXPECT_TRUE(root.Has("extra"));
    EXPECT_FALSE(root.Has("absent"));
}

TEST(ContentFileTest, AWrongOrMissingFieldNamesTheFileAndThePath) {
    const auto root = ContentFile::Parse(SAMPLE, "assets/content/sample.json").Root();
    struct Case {
        const char* what;
        std::function<void()> read;
        const char* message;
    };
    // Each read is kept in a lambda, so nothing throws while the table is built; the loop runs
    // them one at a time inside its try. The messages leave out the file name, which the
    // comparison adds.
    const Case cases[] = {
        {"missing", [&] { root.Float("priceIncreasePercent"); },
         R"(field "priceIncreasePercent" is missing)"},
        {"text for a number", [&] { root.Float("name"); }, R"(field "name" must be a number)"},
        {"fraction for a whole number", [&] { root.Int("ratio"); },
         R"(field "ratio" must be a whole number)"},
        {"too big for an int", [&] { root.Int("big"); }, R"(field "big" is out of range)"},
        {"number for a text", [&] { root.String("count"); }, R"(field "count" must be a text)"},
        {"number for a bool", [&] { root.Bool("count"); }, R"(field "count" must be true or false)"},
        {"in an array", [&] { root.Array("walls").At(1).Float("health"); },
         R"(field "walls[1].health" must be a number)"},
        {"past the end", [&] { root.Array("walls").At(2); }, R"(field "walls[2]" is missing)"},
        {"nested", [&] { root.Object("tuning").Object("speed").Int("min"); },
         R"(field "tuning.speed.min" is missing)"},
        {"object for an array", [&] { root.Array("tuning"); }, R"(field "tuning" must be an array)"},
        {"array for an object", [&] { root.Object("walls"); }, R"(field "walls" must be an object)"},
        {"bytes", [&] { root.Bytes("walls"); }, R"(field "walls[0]" must be a whole number from 0 to 255)"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            // Reached only if the read did not throw. It records a failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ContentFile::Error& e) {
            // The whole message is compared, so a change of wording in ContentFile has to be made
            // in the table as well.
            EXPECT_EQ(std::string(e.what()), std::string("assets/content/sample.json: ") + c.message)
                << c.what;
        }
    }
}

TEST(ContentFileTest, AFieldNameWithAControlCharacterStaysOnOneLine) {
    // Inside the raw string, \n and \t are JSON escapes: the parser turns them into a real line
    // break and a real tab within the names.
    const auto root = ContentFile::Parse(R"({"a\nb": {"c\td": "x"}})", "odd.json").Root();
    try {
        root.Object("a\nb").Int("c\td");
        ADD_FAILURE() << "no error";
    } catch (const ContentFile::Error& e) {
        EXPECT_EQ(std::string(e.what()), R"(odd.json: field "a\u000ab.c\u0009d" must be a whole number)");
    }
}

TEST(ContentFileTest, AFileThatCannotBeReadOrParsedNamesTheFile) {
    TempDataDir dir;
    // Never created, so Load meets a path with no file behind it.
    const auto missing = dir.Path() / "missing.json";
    const auto broken = dir.Path() / "broken.json";
    const auto array = dir.Path() / "array.json";
    const auto huge = dir.Path() / "huge.json";
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(broken) << "{ \"a\": 1,";
    // Valid JSON, but its top level is an array and not an object with fields.
    std::ofstream(array) << "[1, 2]";
    std::ofstream(huge) << R"({"walls": [{"health": 1e400}]})";  // beyond double range
    for (const auto& path : {missing, broken, array, huge}) {
        try {
            ContentFile::Load(path);
            ADD_FAILURE() << path << ": no error";
        } catch (const ContentFile::Error& e) {
            // rfind with position 0 can match only at the very start, so this asks whether the
            // message begins with the path.
            EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": ", 0), 0u) << e.what();
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
        }
    }
}

}  // namespace
