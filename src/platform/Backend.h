#pragma once
// The one seam between the game and the machine. The SDL backend draws into a
// window, plays sound and rumbles; the headless backend does none of that but
// records what it was asked to do, so tests can look. Nothing above platform/
// ever sees an SDL type.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace platform {

// The fixed logical canvas the game draws into; it is letterboxed into the window.
inline constexpr int CANVAS_WIDTH = 1080;
inline constexpr int CANVAS_HEIGHT = 1920;

// No text of the game is smaller than MIN_TEXT_SIZE canvas pixels, and the
// window never gets smaller than the size at which that is still
// MIN_TEXT_PIXELS on screen: every text stays readable at any window size.
inline constexpr int MIN_TEXT_SIZE = 34;
inline constexpr int MIN_TEXT_PIXELS = 11;
inline constexpr int MIN_WINDOW_WIDTH = (CANVAS_WIDTH * MIN_TEXT_PIXELS + MIN_TEXT_SIZE - 1) / MIN_TEXT_SIZE;
inline constexpr int MIN_WINDOW_HEIGHT =
    (CANVAS_HEIGHT * MIN_TEXT_PIXELS + MIN_TEXT_SIZE - 1) / MIN_TEXT_SIZE;

using TextureId = int;  // 0 is "no texture"

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float size = 48;  // canvas pixels (font height)
    bool bold = false;
    TextAlign align = TextAlign::Center;
};

// Everything is given in canvas pixels, y down, origin top-left.
class Renderer {
  public:
    virtual ~Renderer() = default;
    // Rasterises an SVG document to exactly width x height pixels. Returns 0 and
    // logs a warning when the document cannot be read.
    virtual TextureId LoadSvg(const std::string& svgText, int width, int height) = 0;
    virtual void BeginFrame(Color clear) = 0;
    // dst is the unrotated rectangle; rotation (degrees, counter-clockwise) is about its centre.
    virtual void DrawTexture(TextureId texture, Rect dst, float rotationDegrees, Color tint) = 0;
    virtual void FillRect(Rect rect, Color color) = 0;
    virtual void FillRoundedRect(Rect rect, float radius, Color color) = 0;
    virtual void FillCircle(Vec2 centre, float radius, Color color) = 0;
    // Draws one line of UTF-8 text whose anchor is `at`: its left edge, centre or
    // right edge (by style.align) and its vertical middle.
    virtual void DrawText(const std::string& utf8, Vec2 at, const TextStyle& style, Color color) = 0;
    // Width and height the text would take, in canvas pixels.
    virtual Vec2 MeasureText(const std::string& utf8, const TextStyle& style) = 0;
    virtual void EndFrame() = 0;
    // The last frame asked for is not on screen yet: pictures it shows for
    // the first time are still being made, a few a frame (a page, which has
    // one thread). Other work that can wait had better leave those frames alone.
    virtual bool CatchingUp() const { return false; }
    // Writes the last finished frame as a PNG at canvas size. False when this
    // backend has no pixels (headless) or the file cannot be written.
    virtual bool SavePng(const std::string& path) = 0;
};

// A sound clip: mono signed 16-bit samples at 44100 Hz.
struct SoundClip {
    std::string name;
    std::vector<int16_t> samples;
};
inline constexpr int SAMPLE_RATE = 44100;

// Effect channels are numbered 0 .. EFFECT_CHANNELS - 1; each is one source
// that can play any number of overlapping effects.
inline constexpr int EFFECT_CHANNELS = 8;

class Audio {
  public:
    virtual ~Audio() = default;
    // Whether the samples of a clip are ever heard. An audio that only
    // records what it is asked to play (the headless one) knows clips by
    // name, so the game need not synthesise them for it.
    virtual bool PlaysSamples() const { return true; }
    virtual void AddClip(const SoundClip& clip) = 0;
    // Effects: a number of channels mixed together; each channel has a volume.
    virtual void PlayEffect(const std::string& clip, int channel, float volume) = 0;
    virtual void SetChannelVolume(int channel, float volume) = 0;
    virtual void SetChannelMuted(int channel, bool muted) = 0;
    // One music stream that loops.
    virtual void PlayMusic(const std::string& clip) = 0;
    virtual void StopMusic() = 0;
    virtual bool IsMusicPlaying() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
};

enum class HapticPulse { Selection, Light, Medium, Success, Warning, Heavy, Failure };

class Haptics {
  public:
    virtual ~Haptics() = default;
    virtual void Pulse(HapticPulse kind) = 0;
};

// What the window and the user did since the last poll. Positions are in
// canvas pixels (the backend undoes the letterbox).
struct InputEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        Back,
        Pause,
        Resume,
        Quit,
        ToggleFullscreen,
        Key,    // a letter key, for the game's shortcuts
        Wheel,  // the mouse wheel turned over `position` by `amount` notches
        Text,   // `text` typed (UTF-8), as the keyboard's layout makes it
        Erase,  // the key that erases the character before the cursor
    };
    Kind kind;
    Vec2 position;
    // Wheel: positive when turned away from the player (content moves down).
    float amount = 0;
    std::string text{};
    char key = 0;  // Key: the lower-case letter of a letter key
};

// Where a window stands on the desktop and how large it is, in desktop points.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
};

class Window {
  public:
    virtual ~Window() = default;
    // Whether there is a window a player can see: not the headless one, nor
    // one that a video driver draws into memory only.
    virtual bool OnScreen() const { return false; }
    // The window's place when it is not full screen; nothing when it is not
    // on screen.
    virtual std::optional<WindowPlace> Place() const { return std::nullopt; }
    virtual std::vector<InputEvent> PollEvents() = 0;
    // Sleeps about `seconds` (no busy loop); input that comes meanwhile waits
    // for the next frame.
    virtual void WaitFrame(double seconds) = 0;
    // The time between two frames: the display's refresh where it is known.
    virtual double FramePeriod() const { return 1.0 / 60; }
    virtual void SetFullscreen(bool on) = 0;
    virtual bool OpenUrl(const std::string& url) = 0;
};

struct Backend {
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<Window> window;
};

}  // namespace platform
