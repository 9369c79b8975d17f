#pragma once
// Text for the SDL renderer: the fonts opened per (pixel height, bold) and the
// rendered lines kept as textures, both in bounded least-recently-used caches,
// so the labels redrawn every frame cost one copy each. Lines are rendered in
// white and tinted when drawn, so a colour change costs nothing.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/Backend.h"

struct SDL_Texture;
struct _TTF_Font;

namespace platform {

class SdlSystem;

class SdlText {
  public:
    static constexpr size_t MAX_FONTS = 48;
    static constexpr size_t MAX_LINES = 512;
    // And at most this many pixels of them (8 MB): long lines in large type
    // are few, but each is big.
    static constexpr long MAX_LINE_PIXELS = 2 << 20;

    // fontPath as in SdlOptions (empty: look for one).
    SdlText(std::shared_ptr<SdlSystem> system, const std::string& fontPath);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    bool HasFont() const { return !regularPath_.empty(); }
    Vec2 Measure(const std::string& utf8, const TextStyle& style);
    void Draw(const std::string& utf8, Vec2 at, const TextStyle& style, Color color);

  private:
    struct Face {
        std::string path;
        bool synthesiseBold = false;
        float pointsPerPixel = 1;  // point size that gives one pixel of line height
    };
    using FontKey = std::pair<int, bool>;  // line height in pixels, bold
    struct FontEntry {
        _TTF_Font* font;
        std::list<FontKey>::iterator use;
    };
    using LineKey = std::tuple<std::string, int, bool>;
    struct LineKeyHash {
        size_t operator()(const LineKey& k) const;
    };
    struct LineEntry {
        SDL_Texture* texture;  // null when the line could not be rendered
        int width, height;
        std::list<LineKey>::iterator use;
    };

    static int PixelHeight(float size);
    bool OpenFace(Face& face, const std::string& path);
    _TTF_Font* Font(int pixelHeight, bool bold);
    const LineEntry* Line(const std::string& utf8, int pixelHeight, bool bold);

    std::shared_ptr<SdlSystem> system_;
    std::string regularPath_;
    Face regular_, bold_;
    std::map<FontKey, FontEntry> fonts_;
    std::list<FontKey> fontUse_;  // front = most recent
    std::unordered_map<LineKey, LineEntry, LineKeyHash> lines_;
    std::list<LineKey> lineUse_;
    long linePixels_ = 0;
};

}  // namespace platform
