#pragma once
// The SDL renderer: every draw call lands in a canvas-sized target texture,
// which EndFrame copies letterboxed into the window. Screenshots read that
// texture, so they are always exactly canvas-sized whatever the window is.
// Rounded shapes are drawn as one textured mesh over a pre-made anti-aliased
// disc, which gives smooth edges at any size in a single call.
#include <array>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Backend.h"
#include "platform/WorkerPool.h"
#include "platform/sdl/SdlText.h"

struct SDL_Texture;
struct SDL_Surface;

namespace platform {

class SdlSystem;

class SdlRenderer : public Renderer {
  public:
    // The colour of the bars beside (or above and below) the canvas.
    static constexpr unsigned BAR_COLOR = 0x0b0b10;

    // Null (and *error set) when the canvas texture cannot be made.
    static std::unique_ptr<SdlRenderer> Create(std::shared_ptr<SdlSystem> system, const std::string& fontPath,
                                               std::string* error);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    TextureId LoadSvg(const std::string& svgText, int width, int height) override;
    void BeginFrame(Color clear) override;
    void DrawTexture(TextureId texture, Rect dst, float rotationDegrees, Color tint) override;
    void FillRect(Rect rect, Color color) override;
    void FillRoundedRect(Rect rect, float radius, Color color) override;
    void FillCircle(Vec2 centre, float radius, Color color) override;
    void DrawText(const std::string& utf8, Vec2 at, const TextStyle& style, Color color) override;
    Vec2 MeasureText(const std::string& utf8, const TextStyle& style) override;
    void EndFrame() override;
    // Reads the canvas as it stands: the last finished frame when called between frames.
    bool SavePng(const std::string& path) override;

    // Frames drawn into the canvas so far: a frame that would come out
    // exactly like the one before it is not drawn again (for tests).
    int DrawnFrames() const { return drawnFrames_; }

  private:
    // Radii of the pre-made discs; a shape uses the smallest that is at least
    // its own radius, so the disc is mostly shrunk and edges stay crisp.
    static constexpr std::array<int, 3> DISC_RADII = {16, 64, 256};

    // A frame's draw calls are kept until its end. A home screen at rest asks
    // for the same picture sixty times a second, and with software drawing
    // each costs tens of milliseconds: a frame equal to the one on screen is
    // neither drawn nor presented again.
    struct Command {
        enum class Kind { Texture, Rect, RoundedRect, Text };
        Kind kind{};
        Rect rect{};  // the texture's or shape's rectangle; text: its anchor in x, y
        Color color{};
        float value = 0;  // a texture's rotation, a rounded rectangle's radius
        TextureId texture = 0;
        TextStyle style{};
        std::string text{};
        bool operator==(const Command& other) const;
    };

    SdlRenderer(std::shared_ptr<SdlSystem> system, const std::string& fontPath);
    SDL_Texture* MakeDisc(int radius);
    // The texture of an id, made from its finished picture on first use.
    SDL_Texture* Texture(TextureId id);
    void Replay(const Command& command);
    void DrawTextureNow(TextureId texture, Rect dst, float rotationDegrees, Color tint);
    void FillRectNow(Rect rect, Color color);
    void FillRoundedRectNow(Rect rect, float radius, Color color);
    // Copies the canvas into the window, letterboxed, and shows it.
    void Present();

    std::shared_ptr<SdlSystem> system_;
    SDL_Texture* canvas_ = nullptr;
    std::array<SDL_Texture*, DISC_RADII.size()> discs_{};
    std::vector<SDL_Texture*> textures_;  // index = id - 1; null until made (or when it could not be)
    // Pictures asked for and still being rasterised (in one or more strips,
    // top to bottom), by id: made into textures when first drawn.
    struct Picture {
        std::vector<std::future<SDL_Surface*>> parts;
        std::vector<int> tops;
        int width = 0, height = 0;
    };
    std::unordered_map<TextureId, Picture> rasterising_;
    bool trimAfterUpload_ = false;
    std::set<TextureId> warnedUnknown_;
    SdlText text_;
    std::vector<Command> frame_, shown_;  // the frame being asked for, the one on screen
    Color clear_{}, shownClear_{};
    Rect shownViewport_{};
    bool anyShown_ = false;
    int drawnFrames_ = 0;
    WorkerPool pool_;  // last: its threads finish before anything they could touch goes
};

}  // namespace platform
