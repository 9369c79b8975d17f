#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "home/SessionFixture.h"
#include "platform/Camera.h"
#include "platform/headless/HeadlessRenderer.h"
#include "shell/DialogController.h"
#include "shell/Toast.h"

// Every text of the home screen, its panels and dialogs is drawn at least
// MIN_TEXT_SIZE canvas pixels high, once what was opened has settled: with
// the window's minimum size that keeps every text readable on screen.
class ReadableTextTest : public SessionFixture {
  protected:
    void Press(platform::Object& at) {
        const platform::Vec2 p = platform::Camera::ToCanvas(at.GetLayer(), at.WorldPosition());
        Send({platform::InputEvent::Kind::PointerDown, p});
        Send({platform::InputEvent::Kind::PointerMove, p + platform::Vec2{0, -40}});
    }
    void Release(platform::Object& at) {
        Send({platform::InputEvent::Kind::PointerUp,
              platform::Camera::ToCanvas(at.GetLayer(), at.WorldPosition())});
    }
    // The texts of a frame drawn now that are smaller than `size`, with their sizes.
    std::string TextsBelow(float size) {
        platform::HeadlessRenderer& renderer = *Headless().renderer;
        GetScene().Render(renderer, GetScene().Textures(), {});
        std::string out;
        for (const platform::DrawCall& call : renderer.LastFrame()) {
            if (call.kind == platform::DrawCall::Kind::Text && call.style.size < size) {
                out += " \"" + call.text + "\" " + std::to_string(call.style.size);
            }
        }
        return out;
    }
};

TEST_F(ReadableTextTest, NoTextIsSmallerThanTheMinimum) {
    // Figures on every label that shows one: weapons on the board and firing.
    SetCoins(123456);
    SetRubies(40);
    Put(1, {}, 3);
    Socketed(0, {.speed = 0.5f, .earnings = 40, .maxDurability = 400});
    Weapon* worn = Socketed(1, {.maxDurability = 3, .durability = 0}, 2);  // its socket shows it worn out
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<void()> close;
    };
    const auto back = [this] { Back(); };
    const Case cases[] = {
        {"the home screen", [] {}, [] {}},
        {"the shop", [this] { Home().ShowShopDialog(); }, back},
        {"the career's statistics", [this] { Tap("career"); }, back},
        {"the career's upgrades",
         [this] {
             Tap("career");
             Tap("career.tab:1");
         },
         back},
        {"the ruby offer", [this] { Home().ShowRubyShop(); }, back},
        {"the boost", [this] { Home().ShowSpeedX2Dialog(); }, back},
        {"the wheel", [this] { Home().ShowWheelOfFortunePanel(); }, back},
        {"the helicopter's offer", [this] { Home().ShowHelicopterPanel(); }, back},
        {"the bonus socket's offer", [this] { Home().ShowUnlockSocketPanel(); }, back},
        {"a new weapon", [this] { Home().ShowMergeNewWeapon(3); }, back},
        {"the reload", [this, worn] { Home().ShowReloadPanel(worn); }, back},
        {"a level bonus", [this] { Home().ShowLevelBonus(3); }, back},
        {"the settings", [this] { Tap("settings"); }, back},
        {"the question to quit", back, back},
        {"a message", [] { Toast::instance->ShowMessage("Not enough rubies!", 2); }, [this] { Wait(2); }},
        {"a video",
         [this] {
             Tap("ruby");
             Tap("ruby.watch");
         },
         [this] {
             Tap("ad.close");
             Back();
         }},
        {"earnings while away",
         [this] {
             AwayFor(1060);
             Home().CheckAndShowOfflineEarning();
         },
         back},
        {"a running boost",
         [this] {
             Home().ShowSpeedX2Dialog();
             Tap("speed.buy");
         },
         [] {}},
        {"a weapon dragged", [this] { Press(Cell(1)); }, [this] { Release(Cell(1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        Wait(1);  // opening animations have played
        EXPECT_EQ(TextsBelow(platform::MIN_TEXT_SIZE - 0.01f), "");
        c.close();
        Wait(1);
    }
}

// The smallest window shows the smallest text at MIN_TEXT_PIXELS on screen
// (what a real window makes of it is measured in the window's own tests).
TEST(ReadableTextRule, TheMinimumWindowKeepsTheSmallestTextReadable) {
    const float scale = std::min(static_cast<float>(platform::MIN_WINDOW_WIDTH) / platform::CANVAS_WIDTH,
                                 static_cast<float>(platform::MIN_WINDOW_HEIGHT) / platform::CANVAS_HEIGHT);
    EXPECT_GE(platform::MIN_TEXT_SIZE * scale, platform::MIN_TEXT_PIXELS);
    EXPECT_LT(platform::MIN_WINDOW_HEIGHT, 700) << "fits a 768-pixel-high screen with its panels";
}

// A new game: the guide's hints are shown over the home screen.
class ReadableGuideTextTest : public ReadableTextTest {
  protected:
    ReadableGuideTextTest() { KeepGuideRunning(); }
};

TEST_F(ReadableGuideTextTest, TheGuidesHintsAreNoSmallerThanTheMinimum) {
    Wait(2);
    ASSERT_FALSE(Dump()["guide"]["hint"].is_null()) << "a hint is shown";
    EXPECT_EQ(TextsBelow(platform::MIN_TEXT_SIZE - 0.01f), "");
}
