/*
 * Checks the toast strip: a message shows for its own duration, takes a further 0.75 s to hide,
 * and only then is the waiting one looked at. Whether that one shows or is dropped depends on how
 * long it has waited. The tests ask for messages with ShowMessage, step time, and read the visible
 * flag, the queue and the history of shown messages, whose times come from the same clock as
 * Now().
 */
#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "platform/Label.h"
#include "platform/Shape.h"
#include "shell/Toast.h"

namespace {

class ToastTest : public ShellFixture {
  protected:
    // Runs before each test. The override replaces the fixture's own SetUp, so that has to be
    // called by hand before the shell is built and its toast picked up.
    void SetUp() override {
        ShellFixture::SetUp();
        BuildShell();
        toast = shell.toast;
    }
    // True only when background and message are both active; false means at least one of them is
    // off.
    bool StripVisible() const {
        return toast->backgroundTransform->IsActiveSelf() && toast->messageTransform->IsActiveSelf();
    }
    Toast* toast = nullptr;
};

TEST_F(ToastTest, IsReachedThroughItsInstanceAndStartsHidden) {
    EXPECT_EQ(Toast::instance, toast);
    EXPECT_FALSE(toast->isShowing);
    EXPECT_FALSE(toast->backgroundTransform->IsActiveSelf());
    EXPECT_FALSE(toast->messageTransform->IsActiveSelf());
}

TEST_F(ToastTest, ASecondMessageAskedForTogetherIsDroppedWhenTheFirstHasHidden) {
    // Taken before the call with no frame in between, so the time in the history must equal it.
    const double asked = Now();
    toast->ShowMessage("A", 2);
    toast->ShowMessage("B", 2);
    EXPECT_TRUE(toast->isShowing);
    EXPECT_EQ(toast->messageTransform->text, "A");
    ASSERT_EQ(toast->queue.size(), 1u);

    RunFor(2.7);  // A has started hiding but is not gone yet: B still waits
    EXPECT_TRUE(toast->isShowing);
    EXPECT_EQ(toast->queue.size(), 1u);
    EXPECT_TRUE(StripVisible());

    RunFor(0.1);  // 2.75 s: A is gone and B, asked for 2.75 s ago, is too late
    EXPECT_FALSE(toast->isShowing);
    EXPECT_TRUE(toast->queue.empty());
    EXPECT_FALSE(StripVisible());
    // Gives a late B ample time to turn up; the history must still hold A alone.
    RunFor(3);
    ASSERT_EQ(toast->History().size(), 1u);
    EXPECT_EQ(toast->History()[0].text, "A");
    EXPECT_DOUBLE_EQ(toast->History()[0].at, asked);

    const auto dump = scene->Dump().Build();
    ASSERT_EQ(dump["toasts"].size(), 1u);
    EXPECT_EQ(dump["toasts"][0]["text"], "A");
    EXPECT_DOUBLE_EQ(dump["toasts"][0]["at"].get<double>(), asked);
}

TEST_F(ToastTest, AShortFirstMessageLetsTheSecondShowWhenItHasHidden) {
    const double asked = Now();
    toast->ShowMessage("A", 0.5f);
    toast->ShowMessage("B", 2);
    RunFor(1.5);
    ASSERT_EQ(toast->History().size(), 2u);
    EXPECT_EQ(toast->History()[1].text, "B");
    // 0.5 s on screen, then 0.75 s of hiding.
    const double wait = toast->History()[1].at - asked;
    // The lower bound allows for rounding only; the upper one allows two frames, as hiding and
    // showing move on in whole frames.
    EXPECT_GE(wait, 1.25 - 1e-6);
    EXPECT_LE(wait, 1.25 + 2 * FRAME);
    EXPECT_EQ(toast->messageTransform->text, "B");
    EXPECT_TRUE(StripVisible());
}

TEST_F(ToastTest, TheBackgroundIsThirtyUnitsWiderThanTheLaidOutTextFromTheNextFrame) {
    struct Case {
        std::string text;
        int plainChars, boldChars;
    };
    const Case cases[] = {
        {"A", 1, 0},
        {"Not enough rubies!", 18, 0},
        {"Bonus Socket duration has ended", 31, 0},
        {"<b>12.5K</b> coins", 6, 5},
    };
    const float size = Toast::FONT_SIZE;
    for (const Case& c : cases) {
        // Read anew for each case: from the second case on this is the width that the previous
        // text left behind.
        const float before = toast->backgroundTransform->size.x;
        const float height = toast->backgroundTransform->size.y;
        toast->SetMessage(c.text);
        EXPECT_EQ(toast->backgroundTransform->size.x, before)
            << c.text << ": laid out only on the next frame";
        Frames(1);
        // Tags take no width: "<b>12.5K</b> coins" counts 5 bold glyphs and 6 plain ones, the
        // space included.
        const float text =
            static_cast<float>(c.plainChars) * platform::HeadlessRenderer::GLYPH_WIDTH * size +
            static_cast<float>(c.boldChars) * platform::HeadlessRenderer::BOLD_GLYPH_WIDTH * size;
        EXPECT_NEAR(toast->backgroundTransform->size.x, text + 30, 0.01) << c.text;
        EXPECT_EQ(toast->backgroundTransform->size.y, height) << c.text;
    }
}

TEST_F(ToastTest, AMessageAskedForWhileTheStripIsIdleShowsAtOnce) {
    toast->ShowMessage("A", 0.5f);
    // A needs 0.5 s + 0.75 s = 1.25 s, so after 2 s the strip is idle.
    RunFor(2);
    ASSERT_FALSE(toast->isShowing);
    toast->ShowMessage("Prizes Earned!", 2);
    EXPECT_TRUE(toast->isShowing);
    EXPECT_DOUBLE_EQ(toast->History().back().at, Now());
}

}  // namespace
