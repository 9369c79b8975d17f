/*
 * Checks how the store address is built, how the rate button and the rate dialog lead to opening
 * it, and when the player counts as having rated. The tests follow one stored flag: it is set once
 * a page has opened, stays unset when opening fails or the player declines, and keeps the prompt
 * from showing again, even after a restart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "shell/ButtonRate.h"
#include "shell/DialogController.h"
#include "shell/RateAction.h"
#include "shell/ShowRateDialog.h"

namespace {

class RateTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        BuildShell();
    }
    const std::vector<std::string>& Opened() const { return headless.window->OpenedUrls(); }
};

TEST(RateUrl, ThePackageIdentifierIsUrlEncoded) {
    struct Case {
        std::string id, url;
    };
    // Letters, digits and the marks . _ - ~ stay as they are, and other bytes become % and two hex
    // digits. An & or = in the identifier therefore cannot begin another query parameter. Encoding
    // goes by byte, not by character: the two UTF-8 bytes C3 A9 of one letter become %C3%A9.
    const Case cases[] = {
        {"com.breachline.game", "https://play.google.com/store/apps/details?id=com.breachline.game"},
        {"a_b-c~d", "https://play.google.com/store/apps/details?id=a_b-c~d"},
        {"x y&id=z", "https://play.google.com/store/apps/details?id=x%20y%26id%3Dz"},
        {"a/b?#%", "https://play.google.com/store/apps/details?id=a%2Fb%3F%23%25"},
        {"\xc3\xa9", "https://play.google.com/store/apps/details?id=%C3%A9"},
        {"", "https://play.google.com/store/apps/details?id="},
    };
    for (const Case& c : cases) EXPECT_EQ(RateAction::StoreUrl(c.id), c.url) << c.id;
}

TEST_F(RateTest, TheRateButtonOpensTheStorePageOfTheConfiguredPackageAndRemembersIt) {
    config.androidPackageID = "com.example.my game";
    // The identifier is set before the restart so that the rebuilt scene runs with it.
    Restart();
    EXPECT_FALSE(RateAction::IsRated());
    auto* button = scene->CreateUi<ButtonRate>(nullptr, "rate-button", platform::Vec2{200, 100});
    Frames(1);
    Tap(*button);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], "https://play.google.com/store/apps/details?id=com.example.my%20game");
    EXPECT_TRUE(RateAction::IsRated());
    EXPECT_TRUE(CPrefStore::GetBool("rate_game"));
}

TEST_F(RateTest, APageThatCannotBeOpenedIsNotCountedAsRated) {
    // Only the opening of addresses is overridden to fail; the rest stays the headless window.
    class ClosedWindow : public platform::HeadlessWindow {
      public:
        bool OpenUrl(const std::string&) override { return false; }
    };
    headless.backend.window = std::make_unique<ClosedWindow>();
    EXPECT_FALSE(RateAction::Rate(*scene));
    EXPECT_FALSE(RateAction::IsRated());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("store page"), std::string::npos);
}

TEST_F(RateTest, ThePromptOpensTheRateDialogALittleLaterUntilThePlayerHasRated) {
    DialogController& dc = *shell.dialogs;
    dc.ShowDialog(DialogType::YesNo);
    RunFor(0.3);
    shell.rate->Show();
    // The prompt's delay is bracketed: after 0.25 s the old dialog is still there, after 0.35 s
    // the rate dialog has replaced it.
    RunFor(0.25);
    EXPECT_TRUE(dc.IsDialogShowing(DialogType::YesNo));
    RunFor(0.1);
    ASSERT_TRUE(dc.IsDialogShowing(DialogType::RateGame)) << "in place of the dialog that was open";
    EXPECT_EQ(dc.dialogs.size(), 1u);

    RunFor(0.3);
    Tap("rate.yes");
    EXPECT_EQ(Opened().size(), 1u);
    EXPECT_TRUE(RateAction::IsRated());
    EXPECT_FALSE(dc.IsDialogShowing());

    RunFor(0.3);
    shell.rate->Show();
    // One second is well past the 0.35 s by which the dialog had appeared before, so its absence
    // means it is not coming.
    RunFor(1);
    EXPECT_FALSE(dc.IsDialogShowing());
    Restart();
    shell.rate->Show();
    RunFor(1);
    EXPECT_FALSE(shell.dialogs->IsDialogShowing()) << "the flag survives a restart";
}

TEST_F(RateTest, LaterClosesTheRateDialogWithoutRating) {
    shell.dialogs->ShowDialog(DialogType::RateGame);
    RunFor(0.3);
    Tap("rate.no");
    EXPECT_TRUE(Opened().empty());
    EXPECT_FALSE(RateAction::IsRated());
}

}  // namespace
