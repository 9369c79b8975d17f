#pragma once
// SDL itself, shared by the four parts of the SDL backend: the library's
// initialisation, the window, the renderer and the opened devices. Each part
// holds it, so SDL shuts down only after the last part (and its textures,
// fonts and sound chunks) is gone, whatever order the game drops them in.
#include <memory>
#include <string>
#include <utility>

#include "platform/Letterbox.h"
#include "platform/Math.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

struct SdlOptions;

class SdlSystem {
  public:
    // Null (and *error set) when SDL, the window or the renderer cannot be had.
    static std::shared_ptr<SdlSystem> Create(const SdlOptions& options, std::string* error);
    ~SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    bool AudioOpen() const { return audioOpen_; }
    bool TextReady() const { return ttf_; }

    // The window's drawable size in pixels (larger than its size in points on
    // high-DPI screens) and the letterbox of the canvas inside it.
    Letterbox CurrentLetterbox() const;
    // A point in window coordinates (what mouse events carry) to drawable pixels.
    Vec2 PointsToPixels(Vec2 points) const;
    // A touch position (0..1 across the window) to drawable pixels.
    Vec2 NormalisedToPixels(Vec2 normalised) const;

    // The window's picture was lost (uncovered, the render targets reset): the
    // next frame is drawn and shown even if it is the same as the last.
    void RequestRedraw() { redraw_ = true; }
    bool TakeRedraw() { return std::exchange(redraw_, false); }

  private:
    SdlSystem() = default;
    Vec2 PixelSize() const;
    bool OpenAudio();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool audioOpen_ = false;
    bool ttf_ = false;
    bool redraw_ = false;
};

}  // namespace platform
