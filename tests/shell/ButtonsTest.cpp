/*
 * Drives the shell's buttons and its tab strip with simulated taps and back-key presses, and
 * checks what comes out: callbacks, the "button" effect, the open dialog and the scene asked for.
 * Each test starts on a freshly built shell, adds its widgets, lets a frame pass and then presses.
 * RequestedScene() is -1 while no change has been asked for, so the checks use -1 for "nothing
 * happened". Opening or closing a dialog is followed by RunFor(0.3), so that its animation is over
 * before the next press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/Label.h"
#include "shell/ButtonGotoScene.h"
#include "shell/ButtonOpenDialog.h"
#include "shell/ButtonPlay.h"
#include "shell/ButtonReplay.h"
#include "shell/DialogController.h"
#include "shell/MyButton.h"
#include "shell/TabBehaviour.h"
#include "shell/YesNoDialog.h"

namespace {

class ButtonsTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        BuildShell();
    }
    template <typename T>
    T* Add(const std::string& name) {
        T* button = scene->CreateUi<T>(nullptr, name, platform::Vec2{200, 100});
        // With the origin in the middle of a 1080 by 1920 screen and y pointing up, this is the
        // point (540, 1560) that the click test presses by hand.
        button->localPosition = {0, -600, 0};
        Frames(1);
        return button;
    }
    size_t Clicks() const {
        size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& e : headless.audio->EffectsPlayed()) n += e.clip == "button";
        return n;
    }
};

TEST_F(ButtonsTest, AClickPlaysTheClickAndThenTellsTheGame) {
    auto* button = Add<MyButton>("mine");
    std::vector<size_t> clicksWhenTold;
    button->onClick.Add([&] { clicksWhenTold.push_back(Clicks()); });
    headless.audio->ClearCalls();
    Tap(*button);
    // One entry means one callback, and its value 1 means the click was already played by then;
    // the reverse order would give {0}.
    EXPECT_EQ(clicksWhenTold, std::vector<size_t>{1});

    // A press that is released elsewhere is no click.
    scene->HandleInput({platform::InputEvent::Kind::PointerDown, {540, 1560}});
    scene->HandleInput({platform::InputEvent::Kind::PointerUp, {100, 100}});
    Frames(1);
    EXPECT_EQ(clicksWhenTold.size(), 1u);
}

TEST_F(ButtonsTest, TheOverlayOfAnOpenDialogKeepsButtonsUnderItFromBeingPressed) {
    auto* button = Add<MyButton>("under");
    int told = 0;
    button->onClick.Add([&] { ++told; });
    shell.dialogs->ShowDialog(DialogType::Ok);
    RunFor(0.3);
    Tap(*button);
    EXPECT_EQ(told, 0);
}

TEST_F(ButtonsTest, OpenDialogAndPlayDoWhatTheyAreSetUpFor) {
    auto* open = Add<ButtonOpenDialog>("open");
    // Set after Add has run a frame, so the tap has to go by the value held when it happens.
    open->dialogType = DialogType::QuitGame;
    Tap(*open);
    EXPECT_TRUE(shell.dialogs->IsDialogShowing(DialogType::QuitGame));
    shell.dialogs->CloseCurrentDialog();
    RunFor(0.3);

    auto* play = Add<ButtonPlay>("play");
    Tap(*play);
    // No index was set on this button, so the 1 is its default.
    EXPECT_EQ(scene->RequestedScene(), 1);
}

TEST_F(ButtonsTest, AFadingSceneChangeGoesThroughTheFaderWhenThereIsOne) {
    std::vector<int> faded;
    SceneLoader::fader = [&](int index) { faded.push_back(index); };
    auto* play = Add<ButtonPlay>("play");
    play->useScreenFader = true;
    play->gotoIndex = 0;
    Tap(*play);
    // The two checks belong together: the fader receives the index, and the scene itself gets no
    // request.
    EXPECT_EQ(faded, std::vector<int>{0});
    EXPECT_EQ(scene->RequestedScene(), -1);
}

TEST_F(ButtonsTest, ReplayAsksFirstAndReloadsTheSceneOnYes) {
    // Replay has no index of its own; it asks for the active one, which is why 1 is expected
    // below.
    SceneLoader::activeIndex = 1;
    auto* replay = Add<ButtonReplay>("replay");
    Tap(*replay);
    auto* question = dynamic_cast<YesNoDialog*>(shell.dialogs->current.Get());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->message->text, "Do you want to replay the game ?");
    EXPECT_EQ(question->title->text, "");
    EXPECT_EQ(scene->RequestedScene(), -1);
    RunFor(0.3);
    Tap(*question->yesButton);
    EXPECT_EQ(scene->RequestedScene(), 1);

    // A new scene has no request yet, so the final 1 can only come from the direct button.
    NewScene();
    BuildShell();
    auto* direct = Add<ButtonReplay>("replay");
    direct->showConfirmDialog = false;
    Tap(*direct);
    EXPECT_EQ(scene->RequestedScene(), 1);
}

TEST_F(ButtonsTest, TheBackKeyOfAGotoSceneButtonWaitsUntilNoDialogIsOpen) {
    auto* go = Add<ButtonGotoScene>("go");
    go->useKeyCode = true;
    go->sceneIndex = 0;
    shell.dialogs->ShowDialog(DialogType::Ok);
    RunFor(0.3);
    Back();
    EXPECT_FALSE(shell.dialogs->IsDialogShowing()) << "the press closed the dialog";
    EXPECT_EQ(scene->RequestedScene(), -1) << "and only that";
    RunFor(0.3);
    Back();
    EXPECT_EQ(scene->RequestedScene(), 0);
}

TEST_F(ButtonsTest, ATabStripShowsOneContentAndMarksItsButton) {
    auto* tabs = scene->CreateUi<TabBehaviour>(nullptr);
    std::vector<platform::Object*> contents;
    for (int i = 0; i < 3; ++i) {
        auto* button = scene->CreateUi<UiButton>(tabs, "tab:" + std::to_string(i), platform::Vec2{200, 100});
        // The centres land at x -250, 0 and 250, which leaves 50 between buttons 200 wide.
        button->localPosition = {static_cast<float>(i - 1) * 250, -700, 0};
        tabs->tabButtons.push_back(button);
        contents.push_back(scene->CreateUi<platform::Object>(tabs, "content:" + std::to_string(i)));
        contents.back()->SetActive(i == 1);
    }
    // The contents must be in place before the first frame, because the strip picks its starting
    // tab from them.
    tabs->tabContents = contents;
    Frames(1);
    EXPECT_EQ(tabs->currentTab, 1) << "starts on the first active content";

    headless.audio->ClearCalls();
    Tap(*tabs->tabButtons[2]);
    EXPECT_EQ(tabs->currentTab, 2);
    EXPECT_EQ(Clicks(), 1u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(contents[i]->IsActiveSelf(), i == 2) << i;
}

}  // namespace
