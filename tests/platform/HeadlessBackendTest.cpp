#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Signals.h"
#include "platform/headless/HeadlessBackend.h"

namespace platform {
namespace {

const std::string SVG =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)";

// Collects warnings for the length of a test.
class WarningCapture {
  public:
    WarningCapture() {
        Log::SetSink([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning) lines.push_back(line);
        });
    }
    ~WarningCapture() { Log::SetSink({}); }
    std::vector<std::string> lines;
};

class HeadlessBackendTest : public ::testing::Test {
  protected:
    // Must stay above the references, which are bound from it in order of declaration. Each test
    // gets a new fixture and so starts with empty records.
    HeadlessParts parts = MakeHeadlessBackend();
    HeadlessRenderer& renderer = *parts.renderer;
    HeadlessAudio& audio = *parts.audio;
    HeadlessWindow& window = *parts.window;
};

TEST_F(HeadlessBackendTest, PartsAreTheBackendsOwnObjects) {
    // The backend owns the objects and the plain pointers beside it only give access to their
    // headless types, so they are valid no longer than the backend.
    EXPECT_EQ(parts.backend.renderer.get(), parts.renderer);
    EXPECT_EQ(parts.backend.audio.get(), parts.audio);
    EXPECT_EQ(parts.backend.haptics.get(), parts.haptics);
    EXPECT_EQ(parts.backend.window.get(), parts.window);
}

TEST_F(HeadlessBackendTest, RecordsOneFrameOfDrawCallsInOrder) {
    // Loaded before the frame begins; it is not a draw call and does not count among the five
    // below.
    const TextureId tex = renderer.LoadSvg(SVG, 64, 32);
    renderer.BeginFrame(Color::Rgb(0x112233));
    renderer.DrawTexture(tex, {10, 20, 64, 32}, 45, {1, 0, 0, 0.5f});
    renderer.FillRect({1, 2, 3, 4}, {0, 1, 0, 1});
    renderer.FillRoundedRect({5, 6, 70, 80}, 12, {0, 0, 1, 1});
    renderer.FillCircle({100, 200}, 25, {1, 1, 0, 1});
    renderer.DrawText("Buy", {540, 100}, {40, true, TextAlign::Center}, {1, 1, 1, 1});
    // Calls collect in the current frame and become readable as the last frame at EndFrame, so a
    // reader never sees a half-drawn one.
    ASSERT_EQ(renderer.CurrentFrame().size(), 5u);
    EXPECT_TRUE(renderer.LastFrame().empty());  // nothing finished yet
    renderer.EndFrame();

    const auto& calls = renderer.LastFrame();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_TRUE(renderer.CurrentFrame().empty());
    EXPECT_EQ(calls[0].kind, DrawCall::Kind::Texture);
    EXPECT_EQ(calls[0].texture, tex);
    EXPECT_EQ(calls[0].rect, (Rect{10, 20, 64, 32}));
    EXPECT_EQ(calls[0].rotation, 45);
    EXPECT_EQ(calls[0].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(calls[1].kind, DrawCall::Kind::Rect);
    EXPECT_EQ(calls[1].rect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(calls[2].kind, DrawCall::Kind::RoundedRect);
    EXPECT_EQ(calls[2].radius, 12);
    EXPECT_EQ(calls[3].kind, DrawCall::Kind::Circle);
    // A circle is recorded by its bounding box: centre (100, 200) with radius 25 starts at (75,
    // 175) and is 50 wide and high.
    EXPECT_EQ(calls[3].rect, (Rect{75, 175, 50, 50}));
    EXPECT_EQ(calls[4].kind, DrawCall::Kind::Text);
    EXPECT_EQ(calls[4].text, "Buy");
    EXPECT_TRUE(calls[4].style.bold);
    EXPECT_EQ(renderer.LastClear(), Color::Rgb(0x112233));
    EXPECT_EQ(renderer.FrameCount(), 1);

    // The next frame starts empty and replaces the last one only when it ends.
    renderer.BeginFrame({});
    renderer.FillRect({0, 0, 1, 1}, {});
    EXPECT_EQ(renderer.LastFrame().size(), 5u);
    renderer.EndFrame();
    EXPECT_EQ(renderer.LastFrame().size(), 1u);
    EXPECT_EQ(renderer.FrameCount(), 2);
}

TEST_F(HeadlessBackendTest, TextIsMeasuredPerCodePointAndPlacedByItsAnchor) {
    // Three code points whatever their byte length: "a", "é" (2 bytes), "€" (3 bytes).
    const Vec2 size = renderer.MeasureText("a\xC3\xA9\xE2\x82\xAC", {40, false, TextAlign::Left});
    // The string has 6 bytes, so counting bytes would give twice this width.
    EXPECT_FLOAT_EQ(size.x, 3 * 40 * HeadlessRenderer::GLYPH_WIDTH);
    EXPECT_FLOAT_EQ(size.y, 40);
    EXPECT_GT(renderer.MeasureText("abc", {40, true}).x, renderer.MeasureText("abc", {40, false}).x);
    EXPECT_EQ(renderer.MeasureText("", {40}).x, 0);

    struct {
        TextAlign align;
        float left;
    } cases[] = {
        {TextAlign::Left, 500}, {TextAlign::Center, 500 - size.x / 2}, {TextAlign::Right, 500 - size.x}};
    for (const auto& c : cases) {
        renderer.BeginFrame({});
        renderer.DrawText("a\xC3\xA9\xE2\x82\xAC", {500, 300}, {40, false, c.align}, {});
        renderer.EndFrame();
        const DrawCall* call = renderer.FindText("a\xC3\xA9\xE2\x82\xAC");
        ASSERT_NE(call, nullptr);
        // The anchor is the vertical middle whatever the alignment: 300 less half the height of 40
        // gives 280. Only the left edge moves, by none, half or all of the width.
        EXPECT_EQ(call->rect, (Rect{c.left, 280, size.x, 40})) << static_cast<int>(c.align);
    }
    // The whole text has to match; the drawn string begins with "a" but is not found by it.
    EXPECT_EQ(renderer.FindText("a"), nullptr);
}

TEST_F(HeadlessBackendTest, TexturesGetDistinctIdsAndBadPicturesNone) {
    WarningCapture warnings;
    const TextureId a = renderer.LoadSvg(SVG, 64, 32);
    const TextureId b = renderer.LoadSvg(SVG, 64, 32);
    // 0 is the id that means no texture, so a real one must never get it.
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    // The same picture loaded twice gives two textures; nothing is shared by content.
    EXPECT_NE(a, b);
    EXPECT_EQ(renderer.TextureSize(a), (Vec2{64, 32}));
    EXPECT_TRUE(warnings.lines.empty());

    EXPECT_EQ(renderer.LoadSvg("<html>not a picture</html>", 64, 32), 0);
    EXPECT_EQ(renderer.LoadSvg(SVG, 0, 32), 0);
    // One warning for each refused picture: the text that is no SVG and the width of 0. The count
    // below stays at 2, so a refused load leaves nothing behind.
    EXPECT_EQ(warnings.lines.size(), 2u);
    EXPECT_EQ(renderer.TextureCount(), 2);
    EXPECT_EQ(renderer.TextureSize(0), (Vec2{}));
    // There are no pixels to save, and the caller learns that from the result.
    EXPECT_FALSE(renderer.SavePng("/tmp/never-written.png"));
}

TEST_F(HeadlessBackendTest, AudioRecordsCallsInOrderWithTheChannelStateOfTheMoment) {
    audio.AddClip({"click", std::vector<int16_t>(100)});
    audio.AddClip({"theme", std::vector<int16_t>(100)});
    audio.SetChannelVolume(1, 0.5f);
    audio.PlayEffect("click", 1, 1);
    audio.SetChannelMuted(1, true);
    // Played on a muted channel and still recorded, so a test can tell an effect that was silenced
    // from one that was never asked for.
    audio.PlayEffect("click", 1, 0.8f);
    audio.PlayMusic("theme");
    audio.SetMusicVolume(0.3f);
    audio.StopMusic();

    using K = AudioCall::Kind;
    const std::vector<K> kinds = {K::AddClip,    K::AddClip,         K::SetChannelVolume,
                                  K::PlayEffect, K::SetChannelMuted, K::PlayEffect,
                                  K::PlayMusic,  K::SetMusicVolume,  K::StopMusic};
    ASSERT_EQ(audio.Calls().size(), kinds.size());
    // The size was asserted first, so the index stays inside both lists.
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(audio.Calls()[i].kind, kinds[i]) << i;

    const auto effects = audio.EffectsPlayed();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].clip, "click");
    EXPECT_EQ(effects[0].channel, 1);
    EXPECT_EQ(effects[0].volume, 1);
    // The volume of the call and that of its channel are kept apart and not multiplied. Both are
    // copied when the effect is played, which is why the later mute does not show in this entry.
    EXPECT_EQ(effects[0].channelVolume, 0.5f);
    EXPECT_FALSE(effects[0].muted);
    EXPECT_EQ(effects[1].volume, 0.8f);
    EXPECT_TRUE(effects[1].muted);

    EXPECT_EQ(audio.MusicClip(), "theme");  // remembered after the stop
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.3f);
    EXPECT_TRUE(audio.IsChannelMuted(1));
    EXPECT_FALSE(audio.IsChannelMuted(0));
    EXPECT_EQ(audio.ChannelVolume(0), 1);
}

TEST_F(HeadlessBackendTest, AudioRefusesUnknownClipsAndChannelsWithAWarning) {
    WarningCapture warnings;
    // A clip without samples is still a known clip and can be played.
    audio.AddClip({"theme", {}});
    audio.PlayMusic("theme");
    audio.PlayMusic("missing");  // the playing track goes on
    EXPECT_EQ(audio.MusicClip(), "theme");
    EXPECT_TRUE(audio.IsMusicPlaying());

    audio.PlayEffect("missing", 0, 1);
    audio.PlayEffect("missing", 0, 1);  // one warning per clip, not per frame
    // Channels run from 0 to EFFECT_CHANNELS - 1, so this is the first number past the end, and -1
    // below is the last one before the start.
    audio.SetChannelVolume(EFFECT_CHANNELS, 0.2f);
    audio.SetChannelMuted(-1, true);
    // Five calls were refused but only three warnings are left: the three that named "missing"
    // share one, and each bad channel has its own.
    EXPECT_EQ(warnings.lines.size(), 3u);
    // Shows that the refused numbers were not bent to a valid channel, such as -1 to 0.
    for (int c = 0; c < EFFECT_CHANNELS; ++c) {
        EXPECT_EQ(audio.ChannelVolume(c), 1);
        EXPECT_FALSE(audio.IsChannelMuted(c));
    }
    // A volume out of range is not refused like a bad channel but limited to 0 to 1: 7 becomes 1
    // and -1 becomes 0.
    audio.SetChannelVolume(2, 7);
    audio.SetMusicVolume(-1);
    EXPECT_EQ(audio.ChannelVolume(2), 1);
    EXPECT_EQ(audio.MusicVolume(), 0);
}

TEST_F(HeadlessBackendTest, HapticsRecordPulsesInOrder) {
    parts.haptics->Pulse(HapticPulse::Light);
    parts.haptics->Pulse(HapticPulse::Success);
    parts.haptics->Pulse(HapticPulse::Light);
    EXPECT_EQ(parts.haptics->Pulses(),
              (std::vector<HapticPulse>{HapticPulse::Light, HapticPulse::Success, HapticPulse::Light}));
}

TEST_F(HeadlessBackendTest, WindowHandsOutQueuedEventsOnceAndRecordsRequests) {
    window.Push({InputEvent::Kind::PointerDown, {10, 20}});
    window.Push({InputEvent::Kind::PointerMove, {15, 25}});
    window.Push({InputEvent::Kind::Back, {}});
    const auto events = window.PollEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(events[0].position, (Vec2{10, 20}));
    EXPECT_EQ(events[1].kind, InputEvent::Kind::PointerMove);
    EXPECT_EQ(events[2].kind, InputEvent::Kind::Back);
    // Polling empties the queue, so an event is handled in one frame only.
    EXPECT_TRUE(window.PollEvents().empty());

    window.WaitFrame(10);  // a headless run never sleeps
    EXPECT_EQ(window.WaitCount(), 1);
    EXPECT_TRUE(window.OpenUrl("https://example.org/store"));
    // The request is only noted, in the order made, and reported as a success.
    EXPECT_EQ(window.OpenedUrls(), std::vector<std::string>{"https://example.org/store"});
    window.SetFullscreen(true);
    EXPECT_TRUE(window.IsFullscreen());
}

// The request outlives a single test, so it is cleared on both sides: before, against one left by
// earlier code, and after, so that later tests do not find a Quit among their events.
class QuitSignalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallSignalHandlers();
        ClearQuitRequests();
    }
    void TearDown() override { ClearQuitRequests(); }
};

TEST_F(QuitSignalTest, EachSignalIsOneQuitEventAfterTheQueuedInput) {
    for (int sig : {SIGINT, SIGTERM}) {
        // Adds the signal number to each failure in this round, since both rounds run the same
        // lines.
        SCOPED_TRACE(sig);
        HeadlessParts parts = MakeHeadlessBackend();
        EXPECT_FALSE(QuitRequested());
        parts.window->Push({InputEvent::Kind::PointerUp, {1, 2}});
        // raise returns only after the handler has run, so the request can be checked at once
        // without waiting.
        std::raise(sig);
        EXPECT_TRUE(QuitRequested());
        const auto events = parts.window->PollEvents();
        // The release queued before the signal comes first, so input already made is still handled
        // before the game quits.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].kind, InputEvent::Kind::PointerUp);
        EXPECT_EQ(events[1].kind, InputEvent::Kind::Quit);
        EXPECT_TRUE(parts.window->PollEvents().empty());  // once, not every frame

        // A window made after the signal still hears it; after a clear nobody does.
        HeadlessParts later = MakeHeadlessBackend();
        // The first window has already reported this signal, yet the new one reports it as well:
        // what has been reported is tracked for each window, not used up by the first poll.
        ASSERT_EQ(later.window->PollEvents().size(), 1u);
        ClearQuitRequests();
        EXPECT_FALSE(QuitRequested());
        EXPECT_TRUE(MakeHeadlessBackend().window->PollEvents().empty());

        // A second signal reaches a window that already reported the first.
        std::raise(sig);
        // Comes after a clear, so a window may not simply remember that it once reported a quit,
        // nor may the clear leave it thinking that the new signal is an old one.
        const auto again = parts.window->PollEvents();
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].kind, InputEvent::Kind::Quit);
        // The next round begins by expecting no request, so this one must not be left standing.
        ClearQuitRequests();
    }
}

}  // namespace
}  // namespace platform
