#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "economy/TrimNumberText.h"
#include "platform/Label.h"
#include "store/CPrefStore.h"

namespace {

struct Case {
    const char* set;
    const char* shown;  // markup taken out
    const char* stored;
};

// What the player sees for what was written into a label.
constexpr Case CASES[] = {
    {"0", "0", "0<b></b>"},
    {"999", "999", "999<b></b>"},
    {"999.5", "1000", "1000<b></b>"},  // still below the K row, so it rounds up whole
    {"2.5", "3", "3<b></b>"},          // halves go away from zero
    {"-2.5", "-3", "-3<b></b>"},
    {"1000", "1.0K", "1.0<b>K</b>"},
    {"1500", "1.5K", "1.5<b>K</b>"},
    {"1050", "1.1K", "1.1<b>K</b>"},  // 1.05 rounds up, not down to its binary neighbour
    {"999999", "1000.0K", "1000.0<b>K</b>"},
    {"2500000", "2.5M", "2.5<b>M</b>"},
    {"1e9", "1.0B", "1.0<b>B</b>"},
    {"1e13", "10.0T", "10.0<b>T</b>"},
    {"3.5e15", "3.5Q", "3.5<b>Q</b>"},
    {"2e18", "2.0W", "2.0<b>W</b>"},
    {"1.5e+07", "15.0M", "15.0<b>M</b>"},  // the exponent form a stored float is written in
    {"-5000", "-5000", "-5000<b></b>"},    // negative values are never shortened
    {"  42 ", "42", "42<b></b>"},
    {"?", "?", "?"},
    {"12 coins", "12 coins", "12 coins"},
    {"", "", ""},
};

TEST(TrimNumberText, ShortensNumbersAndLeavesWordsAlone) {
    TrimNumberText label("price", 40);
    for (const Case& c : CASES) {
        label.SetText(c.set);
        EXPECT_EQ(label.GetText(), c.stored) << "set " << c.set;
        EXPECT_EQ(platform::Label::PlainText(label.GetText()), c.shown) << "set " << c.set;
    }
}

// The counters write balances with the store's float text, which turns to
// exponent form from ten million up.
TEST(TrimNumberText, ReadsTheStoredFloatText) {
    struct Row {
        float value;
        const char* shown;
    };
    const Row rows[] = {
        {150, "150"}, {62.5f, "63"}, {1e7f, "10.0M"}, {2.5e7f, "25.0M"}, {1.2345678e9f, "1.2B"}};
    TrimNumberText label("balance", 40);
    for (const Row& r : rows) {
        label.SetText(CPrefStore::FloatToText(r.value));
        EXPECT_EQ(platform::Label::PlainText(label.GetText()), r.shown) << CPrefStore::FloatToText(r.value);
    }
}

TEST(TrimNumberText, SuffixIsDrawnBold) {
    TrimNumberText label("price", 40);
    label.SetText("1500");
    const auto runs = platform::Label::Runs(label.GetText(), false);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "1.5");
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(runs[1].text, "K");
    EXPECT_TRUE(runs[1].bold);
}

TEST(TrimNumberText, FormattedTextStaysPutWhenUpdatedAgain) {
    TrimNumberText label("price", 40);
    label.SetText("2500000");
    label.UpdateText();
    EXPECT_EQ(label.GetText(), "2.5<b>M</b>");
}

}  // namespace

namespace {

using Notation = TrimNumberText::Notation;

struct NotationCase {
    float value;
    const char* suffix;
    const char* scientific;
    const char* engineering;
};

// One number, as each notation writes it (markup taken out).
constexpr NotationCase NOTATIONS[] = {
    {999, "999", "999", "999"},
    {1000, "1.0K", "1.00e3", "1.00e3"},
    {1234, "1.2K", "1.23e3", "1.23e3"},
    {12345, "12.3K", "1.23e4", "12.3e3"},
    {123456, "123.5K", "1.23e5", "123e3"},
    {999999, "1000.0K", "1.00e6", "1.00e6"},    // rounding carries into the next power
    {3.4e38f, "3.40e38", "3.40e38", "340e36"},  // the largest a float holds
    {2e18f, "2.0W", "2.00e18", "2.00e18"},
    {9.99e20f, "999.0W", "9.99e20", "999e18"},
    {1.02e22f, "1.02e22", "1.02e22", "10.2e21"},  // past W the suffixes go on as exponents
};

TEST(TrimNumberTextNotation, EachNotationWritesTheNumberItsWay) {
    for (const NotationCase& c : NOTATIONS) {
        EXPECT_EQ(platform::Label::PlainText(TrimNumberText::Format(c.value, Notation::Suffix)), c.suffix)
            << c.value;
        EXPECT_EQ(platform::Label::PlainText(TrimNumberText::Format(c.value, Notation::Scientific)),
                  c.scientific)
            << c.value;
        EXPECT_EQ(platform::Label::PlainText(TrimNumberText::Format(c.value, Notation::Engineering)),
                  c.engineering)
            << c.value;
    }
}

TEST(TrimNumberTextNotation, NoSuffixEverFollowsAnExponent) {
    for (float v = 1e3f; v < 3e38f; v *= 1.7f) {
        const std::string shown = platform::Label::PlainText(TrimNumberText::Format(v, Notation::Suffix));
        const bool exponent = shown.find('e') != std::string::npos;
        EXPECT_FALSE(exponent && !std::isdigit(static_cast<unsigned char>(shown.back()))) << shown;
        EXPECT_EQ(shown.find('+'), std::string::npos) << shown;
    }
}

TEST(TrimNumberTextNotation, AChangeRewritesTheNumbersOnScreenOnly) {
    TrimNumberText price("price", 40);
    TrimNumberText word("word", 40);
    price.SetText("1500");
    word.SetText("Sold out");
    TrimNumberText::SetNotation(Notation::Scientific);
    EXPECT_EQ(platform::Label::PlainText(price.GetText()), "1.50e3");
    EXPECT_EQ(word.GetText(), "Sold out");
    price.SetText("2500000");
    EXPECT_EQ(platform::Label::PlainText(price.GetText()), "2.50e6");
    TrimNumberText::SetNotation(Notation::Suffix);
    EXPECT_EQ(platform::Label::PlainText(price.GetText()), "2.5M");
}

}  // namespace
