/*
 * Checks the dialog stack from the outside: how each DialogShow option treats the dialog already
 * open, when the controller reports opened and closed, and how taps and the back key reach the
 * right dialog. A dialog is made by GetDialog, filled in, and passed to ShowDialog; closing it
 * takes it off the controller's stack at once, while the object lives on until its hiding
 * animation has played. Tests therefore hold dialogs in a Handle, which turns false when the
 * object is destroyed, and let time run before they expect that. The later tests cover the answers
 * of the individual dialogs and the state dump.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/Label.h"
#include "shell/Dialog.h"
#include "shell/DialogController.h"
#include "shell/DialogOverlay.h"
#include "shell/Music.h"
#include "shell/OkDialog.h"
#include "shell/PauseDialog.h"
#include "shell/Sound.h"
#include "shell/TButton.h"
#include "shell/UiButton.h"
#include "shell/YesNoDialog.h"

namespace {

using platform::Handle;

// Counts the controller's two events. The opened count rises for each dialog that is shown,
// including one brought back; the closed count rises when the stack becomes empty, not for each
// dialog that closes.
class DialogTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        BuildShell();
        dc = shell.dialogs;
        dc->onDialogsOpened.Add([this] { ++opened; });
        dc->onDialogsClosed.Add([this] { ++closed; });
    }
    // Shows a yes/no dialog and lets its show animation finish.
    YesNoDialog* OpenYesNo(const std::string& text, DialogShow option,
                           std::function<void()> onYes = nullptr) {
        // The cast is unchecked and relies on the controller building a YesNoDialog for this type.
        // The text and the callback are set before the dialog is shown.
        auto* dialog = static_cast<YesNoDialog*>(dc->GetDialog(DialogType::YesNo));
        dialog->message->text = text;
        dialog->onYesClick = std::move(onYes);
        dc->ShowDialog(dialog, option);
        RunFor(0.3);
        return dialog;
    }
    Dialog* Current() const { return dc->current.Get(); }
    size_t EffectsNamed(const std::string& clip) const {
        size_t n = 0;
        for (const auto& e : headless.audio->EffectsPlayed()) n += e.clip == clip;
        return n;
    }

    DialogController* dc = nullptr;
    int opened = 0, closed = 0;
};

TEST_F(DialogTest, PauseOpenedInPlaceOfNothingShowsAndClosingTurnsTheOverlayOff) {
    dc->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    Frames(1);
    // The handle is taken while the dialog is current, because the controller drops its own
    // reference as soon as the dialog closes.
    Handle<Dialog> pause(Current());
    ASSERT_TRUE(pause);
    EXPECT_NE(dynamic_cast<PauseDialog*>(pause.Get()), nullptr);
    EXPECT_TRUE(dc->IsDialogShowing(DialogType::Pause));
    EXPECT_TRUE(pause->IsShowing());
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(shell.overlay->IsOn());

    RunFor(0.3);
    dc->CloseCurrentDialog();
    // The controller lets go at once, while the dialog is still animating out.
    EXPECT_FALSE(dc->IsDialogShowing());
    EXPECT_FALSE(pause->IsShowing());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(shell.overlay->IsOn());
    Frames(2);
    ASSERT_TRUE(pause) << "still playing its hiding animation";
    EXPECT_TRUE(pause->IsActive());
    // Two frames of hiding have already passed, so a further full HIDE_LENGTH is certain to reach
    // the end of the animation.
    RunFor(Animator::HIDE_LENGTH);
    EXPECT_FALSE(pause) << "destroyed once the hiding animation has played";
    EXPECT_TRUE(dc->dialogs.empty());
}

TEST_F(DialogTest, AStackedDialogHidesTheCurrentOneAndBringsItBackWhenItCloses) {
    Handle<Dialog> a(OpenYesNo("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING));
    dc->ShowOkDialog("B", "over A", nullptr, DialogShow::STACK);
    RunFor(0.3);
    Handle<Dialog> b(Current());
    ASSERT_NE(b.Get(), a.Get());
    EXPECT_FALSE(a->IsActiveSelf());
    EXPECT_FALSE(a->IsShowing());
    // The dump lists the stack from the bottom up, so the hidden dialog is still in it and comes
    // first.
    EXPECT_EQ(scene->Dump().Build()["dialogs"]["types"], (nlohmann::json{"YesNo", "Ok"}));

    b->Close();
    EXPECT_EQ(Current(), a.Get());
    EXPECT_TRUE(a->IsActiveSelf());
    EXPECT_TRUE(a->IsShowing());
    // A stayed on the stack the whole time, so it never became empty and no closed event was due.
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(opened, 3) << "A, B, and A again";

    RunFor(0.3);
    a->Close();
    EXPECT_TRUE(dc->dialogs.empty());
    EXPECT_EQ(closed, 1);
    RunFor(0.3);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(DialogTest, ADialogRefusedBecauseAnotherIsShowingIsDestroyedUnseen) {
    Handle<Dialog> a(OpenYesNo("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING));
    // GetDialog only creates the dialog. Once ShowDialog refuses it nobody else would clean it up,
    // so the controller has to destroy it.
    Handle<Dialog> b(dc->GetDialog(DialogType::Ok));
    dc->ShowDialog(b.Get(), DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Frames(1);
    EXPECT_FALSE(b);
    EXPECT_EQ(Current(), a.Get());
    // The refused dialog never enters the stack and raises no opened event, so both counts stay at
    // the 1 that A caused.
    EXPECT_EQ(dc->dialogs.size(), 1u);
    EXPECT_EQ(opened, 1);
}

TEST_F(DialogTest, ADialogOverTheCurrentOneLeavesBothVisibleAndTakesThePointerFirst) {
    std::vector<std::string> answers;
    Handle<Dialog> a(
        OpenYesNo("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING, [&] { answers.push_back("A"); }));
    auto* b = OpenYesNo("B", DialogShow::OVER_CURRENT, [&] { answers.push_back("B"); });
    EXPECT_TRUE(a->IsActive());
    EXPECT_TRUE(a->IsShowing());
    EXPECT_EQ(Current(), b);

    // Both yes buttons sit at the same place; the one on top answers.
    Tap(*b->yesButton);
    EXPECT_EQ(answers, std::vector<std::string>{"B"});
    EXPECT_EQ(Current(), a.Get()) << "brought back as the previous dialog";
    EXPECT_TRUE(a->IsShowing());
    // Closing B leaves A on the stack, so this does not count as all dialogs being closed.
    EXPECT_EQ(closed, 0);
}

TEST_F(DialogTest, ReplacingTheCurrentDialogClosesIt) {
    Handle<Dialog> a(OpenYesNo("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING));
    // REPLACE_CURRENT closes A first and then pushes the new dialog, which explains the closed
    // count of 1 although a dialog is showing afterwards.
    dc->ShowDialog(DialogType::Ok, DialogShow::REPLACE_CURRENT);
    Handle<Dialog> b(Current());
    EXPECT_NE(b.Get(), a.Get());
    EXPECT_FALSE(a->IsShowing());
    EXPECT_EQ(dc->dialogs.size(), 1u);
    EXPECT_EQ(closed, 1) << "the stack was empty for a moment";
    EXPECT_EQ(opened, 2);
    RunFor(0.3);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    // The closed event in the middle must not leave the overlay off under the new dialog.
    EXPECT_TRUE(shell.overlay->IsOn());
}

TEST_F(DialogTest, TheBackKeyPressedTwiceWhileADialogClosesClosesItOnce) {
    Handle<Dialog> a(OpenYesNo("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING));
    int closing = 0, gone = 0;
    // The first event comes when closing begins, the second when the dialog is completely gone;
    // counting both shows that a repeated press restarts neither.
    a->onDialogClosed.Add([&](Dialog&) { ++closing; });
    a->onDialogCompleteClosed.Add([&] { ++gone; });
    Back();
    // No waiting in between: the second press has to arrive while the hiding animation is still
    // running.
    Back();
    EXPECT_EQ(closing, 1);
    RunFor(0.5);
    EXPECT_FALSE(a);
    EXPECT_EQ(closing, 1);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(DialogTest, OnePressOfTheBackKeyClosesOnlyTheDialogOnTop) {
    for (DialogShow option : {DialogShow::OVER_CURRENT, DialogShow::STACK}) {
        // Each pass needs an empty stack, since this option would refuse A if a dialog were left
        // over from the pass before. The checks at the end of the loop make sure of that.
        Handle<Dialog> a(OpenYesNo("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING));
        Handle<Dialog> b(OpenYesNo("B", option));
        Back();
        EXPECT_FALSE(b->IsShowing());
        EXPECT_EQ(Current(), a.Get());
        EXPECT_TRUE(a->IsShowing()) << "the press was spent on the dialog on top";
        // Lets A finish coming back and B finish hiding before the second press, which is meant
        // for A alone.
        RunFor(0.3);
        Back();
        RunFor(0.3);
        EXPECT_FALSE(a);
        EXPECT_FALSE(b);
        EXPECT_TRUE(dc->dialogs.empty());
        EXPECT_FALSE(shell.overlay->IsOn());
    }
}

TEST_F(DialogTest, WithEscapeOffTheBackKeyLeavesTheDialogOpen) {
    Handle<Dialog> a(OpenYesNo("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING));
    a->enableEscape = false;
    Back();
    EXPECT_TRUE(a->IsShowing());
}

TEST_F(DialogTest, ADialogWithoutItsAnimationIsVisibleButNeverCountsAsShowing) {
    Dialog* dialog = dc->GetDialog(DialogType::Ok);
    // IsShowing() depends on the animation, so without one the dialog is active and drawn yet
    // reports false, and Close(), which tests the same state, has no effect.
    dialog->anim.reset();
    Handle<Dialog> h(dialog);
    dc->ShowDialog(dialog, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Frames(1);
    EXPECT_TRUE(h->IsActive());
    EXPECT_FALSE(h->IsShowing());
    dialog->Close();
    RunFor(0.5);
    EXPECT_TRUE(h) << "Close does nothing to a dialog that is not showing";
}

TEST_F(DialogTest, AnAnswerRunsOnceEvenWhenTappedAgainWhileTheDialogHides) {
    int yes = 0;
    auto* a = OpenYesNo("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING, [&] { ++yes; });
    Handle<Dialog> h(a);
    // Fetched before the first tap, because the second tap is aimed at a dialog that is already on
    // its way out.
    UiButton* button = a->yesButton;
    headless.audio->ClearCalls();
    Tap(*button);
    Tap(*button);
    EXPECT_EQ(yes, 1);
    // The second tap is ignored as a whole: it neither calls back nor plays the click.
    EXPECT_EQ(EffectsNamed("button"), 1u);
    RunFor(0.3);
    EXPECT_FALSE(h);
}

TEST_F(DialogTest, TheOkAnswerRunsItsCallbackBetweenTwoClicks) {
    std::vector<size_t> clicksSeen;
    dc->ShowOkDialog(
        "Title", "Message", [&] { clicksSeen.push_back(EffectsNamed("button")); },
        DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    RunFor(0.3);
    auto* ok = static_cast<OkDialog*>(Current());
    EXPECT_EQ(ok->title->text, "Title");
    EXPECT_EQ(ok->message->text, "Message");
    headless.audio->ClearCalls();
    Tap("ok.ok");
    // The callback saw one click and the total is two, so the order is click, callback, click.
    EXPECT_EQ(clicksSeen, std::vector<size_t>{1});
    EXPECT_EQ(EffectsNamed("button"), 2u);
    EXPECT_FALSE(dc->IsDialogShowing());
}

TEST_F(DialogTest, YesOnTheQuitDialogQuitsTheGame) {
    dc->ShowDialog(DialogType::QuitGame);
    RunFor(0.3);
    EXPECT_FALSE(scene->QuitRequested());
    Tap("quit.no");
    EXPECT_FALSE(scene->QuitRequested());
    // The first quit dialog has to be gone before the next is opened, or its remains could get in
    // the way of the tap.
    RunFor(0.3);
    dc->ShowDialog(DialogType::QuitGame);
    RunFor(0.3);
    Tap("quit.yes");
    EXPECT_TRUE(scene->QuitRequested());
}

TEST_F(DialogTest, TheSettingsButtonOpensThePauseDialogWhoseTogglesApplyWhenAnswered) {
    // Music starts off and sound on, so the two toggles differ and a mix-up between them would
    // show.
    Music::SetEnabled(false, true);
    ASSERT_NE(scene->Find("settings"), nullptr);
    Tap("settings");
    auto* pause = dynamic_cast<PauseDialog*>(Current());
    ASSERT_NE(pause, nullptr);
    RunFor(0.3);
    EXPECT_FALSE(pause->music->isOn) << "the toggles start from the stored switches";
    EXPECT_TRUE(pause->sound->isOn);

    headless.audio->ClearCalls();
    Tap("pause.sound");
    Tap("pause.music");
    EXPECT_EQ(EffectsNamed("button"), 2u) << "each change plays the click";
    EXPECT_TRUE(Sound::IsEnabled()) << "nothing is saved before the answer";
    EXPECT_FALSE(Music::IsEnabled());

    // Both switches were flipped once, so sound goes from on to off and music from off to on, and
    // the muting reaches the sound's audio channel too.
    Tap("pause.no");  // continue
    EXPECT_FALSE(Sound::IsEnabled());
    EXPECT_TRUE(Music::IsEnabled());
    EXPECT_TRUE(headless.audio->IsChannelMuted(shell.sound->audioSource));
    EXPECT_FALSE(dc->IsDialogShowing());
    EXPECT_EQ(scene->RequestedScene(), -1);
}

TEST_F(DialogTest, QuitSavesTheTogglesAndLeavesTheGame) {
    Tap("settings");
    RunFor(0.3);
    Tap("pause.music");
    Tap("pause.yes");
    // The toggle was tapped once, so the stored switch goes from on to off before the quit request
    // is made.
    EXPECT_FALSE(Music::IsEnabled());
    EXPECT_TRUE(scene->QuitRequested());
    EXPECT_EQ(scene->RequestedScene(), -1) << "not the intro clip, which only came back 3 s later";
}

TEST_F(DialogTest, TheDumpShowsTheStackAndWhatIsCurrent) {
    // Builds a new dump on each call, so the same lambda can be compared before and after the
    // dialogs open.
    auto dialogs = [this] { return scene->Dump().Build()["dialogs"]; };
    EXPECT_EQ(dialogs(),
              (nlohmann::json{{"types", nlohmann::json::array()}, {"current", nullptr}, {"showing", false}}));
    OpenYesNo("A", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    dc->ShowDialog(DialogType::Pause, DialogShow::OVER_CURRENT);
    // OVER_CURRENT keeps the lower dialog in the list, while "current" names only the top one.
    EXPECT_EQ(dialogs(),
              (nlohmann::json{{"types", {"YesNo", "Pause"}}, {"current", "Pause"}, {"showing", true}}));
}

}  // namespace
