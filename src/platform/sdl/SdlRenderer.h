#pragma once
// The SDL renderer: every draw call lands in a canvas-sized target texture,
// which EndFrame copies letterboxed into the window. Screenshots read that
// texture, so they are always exactly canvas-sized whatever the window is.
// A frame is drawn again only where it differs from the one on screen, and
// under the software renderer only that part is copied to the window.
// Rounded shapes are drawn as one textured mesh over a pre-made anti-aliased
// disc, which gives smooth edges at any size in a single call.
#include <array>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Backend.h"
#include "platform/DrawList.h"
#include "platform/WorkerPool.h"
#include "platform/sdl/DirtyRegion.h"
#include "platform/sdl/SdlText.h"

struct SDL_Texture;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Color;
struct SDL_Rect;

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
    bool CatchingUp() const override { return catchingUp_; }
    // Reads the canvas as it stands: the last finished frame when called between frames.
    bool SavePng(const std::string& path) override;

    // Frames drawn into the canvas so far: a frame that would come out
    // exactly like the one before it is not drawn again (for tests).
    int DrawnFrames() const { return drawnFrames_; }
    // The canvas pixels the last drawn frame drew again (the whole canvas
    // for a frame drawn in full; for tests and benchmarks).
    long LastDrawnPixels() const { return lastDrawnPixels_; }
    // The pixels held in pictures' textures (for tests).
    long PicturePixels() const { return picturePixels_; }
    // Whether SDL's software renderer draws (into the window's own memory).
    bool DrawsInSoftware() const { return software_; }
    // Off: every changed frame is drawn and shown in full, as a reference
    // for what drawing only the changes must come to. The next frame is then
    // drawn in full whatever it is.
    void SetPartialRedraw(bool on);
    // The canvas, and what the window shows, as 0xAARRGGBB rows (for tests;
    // the window only where the renderer keeps its picture between frames).
    bool ReadCanvas(std::vector<unsigned>& pixels);
    bool ReadWindow(std::vector<unsigned>& pixels, int& width, int& height);

  private:
    // Radii of the pre-made discs; a shape uses the smallest that is at least
    // its own radius, so the disc is mostly shrunk and edges stay crisp.
    static constexpr std::array<int, 3> DISC_RADII = {16, 64, 256};

    // A few rows of one colour, copied at a constant alpha over a large
    // translucent rectangle: the software renderer blends a texture's
    // constant alpha several times faster than it blends a fill.
    static constexpr int STRIP_ROWS = 64;
    static constexpr size_t MAX_STRIPS = 8;
    // Under the software renderer, pictures drawn at a size other than their
    // own and rounded shapes are made once, whole, on textures of their own
    // and then copied: a shape drawn in pieces (one per changed box) comes
    // out a little different from one drawn whole, and a scaled picture
    // would be scaled again on every draw. Kept by what they show, least
    // recently used dropped first.
    static constexpr long MAX_MADE_PIXELS = 4 << 20;
    struct MadeTexture {
        SDL_Texture* texture;
        long pixels;
        long lastUse;
    };

    // Pictures not drawn for a while are let go beyond this many pixels
    // (48 MB) and made again from their document when next drawn, so a
    // panel's art costs memory while the panel is about, not for good.
    static constexpr long MAX_PICTURE_PIXELS = 12 << 20;
    static constexpr long KEEP_FRAMES = 600;
    struct Source {
        std::string svg;
        int width, height;
        long drawnAt;  // the frame it was last drawn in
        bool letGo;    // its texture was let go; made again when drawn
    };

    SdlRenderer(std::shared_ptr<SdlSystem> system, const std::string& fontPath);
    // Hands the picture's strips to the workers.
    void Rasterise(TextureId id);
    // Web only: every kind of drawing the game does, once, off screen.
    void WarmUp();
    void LetUnusedPicturesGo();
    SDL_Texture* MakeDisc(int radius);
    // The texture of an id, made from its finished picture on first use.
    SDL_Texture* Texture(TextureId id);
    // Draws the frame into the part of the canvas in `area` (null: all of it).
    void DrawArea(const PixelBox* area);
    // Whether the call paints every pixel of `area` opaque (what is below
    // it there needs no drawing).
    bool Covers(const DrawCall& call, const PixelBox& bounds, const PixelBox& area);
    // Which texture a picture is drawn from and where; false when it draws nothing.
    struct Placement {
        SDL_Texture* texture = nullptr;
        Rect rect{};
        bool exact = false;  // at the texture's own size on whole pixels
        bool turned = false;
        int flip = 0;
    };
    bool Place(TextureId id, Rect dst, float rotationDegrees, Placement& out);
    // The texture kept under `key`, made with `draw` into a transparent one
    // of width x height when missing (`covered`: `draw` writes every pixel);
    // null when it cannot be made.
    SDL_Texture* Made(const std::string& key, int width, int height, bool covered,
                      const std::function<void(SDL_Renderer*)>& draw);
    void DrawRoundedMesh(Rect rect, float radius, SDL_Color color, SDL_Texture* disc);
    SDL_Texture* StripTexture(unsigned rgb);
    void SetClip(const PixelBox* area);
    void Replay(const DrawCall& call);
    void DrawTextureNow(TextureId texture, Rect dst, float rotationDegrees, Color tint);
    void FillRectNow(Rect rect, Color color);
    void FillRoundedRectNow(Rect rect, float radius, Color color);
    // Copies the canvas into the window, letterboxed, and shows it; only the
    // boxes of `changed` (null: all) where the window keeps its picture.
    void Present(Rect viewport, const DirtyRegion* changed);

    std::shared_ptr<SdlSystem> system_;
    SDL_Texture* canvas_ = nullptr;
    std::array<SDL_Texture*, DISC_RADII.size()> discs_{};
    std::vector<SDL_Texture*> textures_;  // index = id - 1; null until made (or when it could not be)
    std::vector<bool> opaque_;            // index = id - 1: every pixel of the picture is opaque
    std::vector<Source> sources_;         // index = id - 1
    long picturePixels_ = 0;              // in the pictures' textures
    long frameCount_ = 0;
    // SDL's own software renderer: it draws into the window's memory, which
    // keeps its picture from one frame to the next.
    bool software_ = false;
    bool partial_ = true;
    bool forceWhole_ = false;
    long useClock_ = 0;
    std::unordered_map<std::string, MadeTexture> made_;
    long madePixels_ = 0;
    std::unordered_map<unsigned, SDL_Texture*> strips_;  // by colour
    std::optional<PixelBox> clip_;                       // the clip of the canvas while drawing
    DirtyRegion region_{CANVAS_WIDTH, CANVAS_HEIGHT};
    // Pictures asked for and still being rasterised (in one or more strips,
    // top to bottom), by id: made into textures when first drawn.
    struct Picture {
        std::vector<std::future<SDL_Surface*>> parts;
        std::vector<int> tops;
        int width = 0, height = 0;
    };
    std::unordered_map<TextureId, Picture> rasterising_;
    // Rasterises what this frame draws and is still to be made, until the
    // budget is spent; true once nothing is left.
    bool MakeNewPictures(std::chrono::milliseconds budget);
    static constexpr std::chrono::milliseconds PICTURE_BUDGET{10};
    bool trimAfterUpload_ = false;
    std::set<TextureId> warnedUnknown_;
    SdlText text_;
    // A frame's draw calls are kept until its end. A home screen at rest asks
    // for the same picture sixty times a second, and with software drawing
    // each costs tens of milliseconds: a frame equal to the one on screen is
    // neither drawn nor presented again.
    DrawList calls_;                              // the frame being asked for, and the one on screen
    std::vector<PixelBox> bounds_, shownBounds_;  // every pixel each of their calls can touch
    Color shownClear_{};
    Rect shownViewport_{};
    std::vector<SDL_Rect> shownBoxes_;  // the window's pixels a partial present changed
    bool anyShown_ = false;
    bool catchingUp_ = false;
    int drawnFrames_ = 0;
    long lastDrawnPixels_ = 0;
    WorkerPool pool_;  // last: its threads finish before anything they could touch goes
};

}  // namespace platform
