/*
 * Turns text into tinted textures on the SDL renderer and reports how large they are. The
 * constructor settles on a regular and a bold face, and without a regular one Measure and Draw
 * return early. Both round the style's size to a whole pixel height and ask Line for the finished
 * texture, which goes to Font only when the line is not yet held. Each cache pairs a map with a
 * list in order of use, and the two must hold the same keys, since eviction looks up the list's
 * last key in the map.
 */
#include "platform/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Log.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/SdlSystem.h"

namespace platform {
namespace {

constexpr int PROBE_POINTS = 100;

Uint8 Channel(float v) {
    // Clamped first, because 1.2 would become 306 and wrap to 50 in a Uint8.
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

}  // namespace

size_t SdlText::LineKeyHash::operator()(const LineKey& k) const {
    const size_t h = std::hash<std::string>()(std::get<0>(k));
    // Collisions only cost time: the map still compares whole keys.
    return h ^ (static_cast<size_t>(std::get<1>(k)) * 2654435761u) ^ (std::get<2>(k) ? 0x9e3779b9u : 0u);
}

SdlText::SdlText(std::shared_ptr<SdlSystem> system, const std::string& fontPath)
    : system_(std::move(system)) {
    // regularPath_ stays empty here, so HasFont is false and no later call reaches SDL_ttf.
    if (!system_->TextReady()) return;
    const char* fromEnvironment = std::getenv(FontFinder::ENVIRONMENT_VARIABLE);
    for (const std::string& path : FontFinder::RegularCandidates(fontPath, fromEnvironment)) {
        if (OpenFace(regular_, path)) {
            regularPath_ = path;
            break;
        }
        // The two paths someone chose deserve a word; a stray system file does not.
        if (path == fontPath || (fromEnvironment && path == fromEnvironment))
            Log::Warn("text: cannot open font {} ({}); looking further", path, TTF_GetError());
    }
    if (regularPath_.empty()) {
        Log::Warn("text: no TrueType font found (set {} to a .ttf file); text is not drawn",
                  FontFinder::ENVIRONMENT_VARIABLE);
        return;
    }
    const std::string boldPath = FontFinder::BoldFor(regularPath_);
    if (boldPath.empty() || !OpenFace(bold_, boldPath)) {
        // The copy keeps the regular face's path and scale; the flag makes Font apply the bold
        // style when it opens the face.
        bold_ = regular_;
        bold_.synthesiseBold = true;
    }
    Log::Info("text: font {}", regularPath_);
}

// The body runs before system_ is released, so the renderer and SDL_ttf are still up for these
// calls.
SdlText::~SdlText() {
    for (auto& [key, line] : lines_)
        if (line.texture) SDL_DestroyTexture(line.texture);
    for (auto& [key, entry] : fonts_)
        if (entry.font) TTF_CloseFont(entry.font);
}

// Sizes are line heights in canvas pixels; fonts are opened in points, and
// how many points make a pixel of line height depends on the face.
bool SdlText::OpenFace(Face& face, const std::string& path) {
    TTF_Font* probe = TTF_OpenFont(path.c_str(), PROBE_POINTS);
    if (!probe) return false;
    const int height = TTF_FontHeight(probe);
    TTF_CloseFont(probe);
    if (height <= 0) return false;
    // A face 125 pixels high at 100 points gives 0.8, so a 40 pixel line is opened at 32 points.
    face = {path, false, static_cast<float>(PROBE_POINTS) / height};
    return true;
}

int SdlText::PixelHeight(float size) {
    // Sizes of 23.6 and 24.2 both give 24 and share cache entries. NaN and infinity give 0, which
    // callers treat as nothing to draw.
    return std::isfinite(size) ? static_cast<int>(std::lround(size)) : 0;
}

_TTF_Font* SdlText::Font(int pixelHeight, bool bold) {
    const FontKey key{pixelHeight, bold};
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        // Splicing moves the node without invalidating the stored iterator.
        fontUse_.splice(fontUse_.begin(), fontUse_, it->second.use);
        return it->second.font;
    }
    const Face& face = bold ? bold_ : regular_;
    const int points = std::max(1, static_cast<int>(std::lround(pixelHeight * face.pointsPerPixel)));
    TTF_Font* font = TTF_OpenFont(face.path.c_str(), points);
    if (!font)
        Log::Warn("text: cannot open font {} at {} points ({})", face.path, points, TTF_GetError());
    else if (face.synthesiseBold)
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (fonts_.size() >= MAX_FONTS) {
        auto oldest = fonts_.find(fontUse_.back());
        if (oldest->second.font) TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
        fontUse_.pop_back();
    }
    fontUse_.push_front(key);
    // A null font is stored too, so a size that cannot be opened is not retried for every line
    // while its entry lasts.
    fonts_[key] = {font, fontUse_.begin()};
    return font;
}

// The result points into the cache: use it before the next call, which may evict it.
const SdlText::LineEntry* SdlText::Line(const std::string& utf8, int pixelHeight, bool bold) {
    LineKey key{utf8, pixelHeight, bold};
    if (auto it = lines_.find(key); it != lines_.end()) {
        lineUse_.splice(lineUse_.begin(), lineUse_, it->second.use);
        return &it->second;
    }
    TTF_Font* font = Font(pixelHeight, bold);
    if (!font) return nullptr;
    LineEntry entry{nullptr, 0, 0, {}};
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
        entry.width = surface->w;
        entry.height = surface->h;
        entry.texture = SDL_CreateTextureFromSurface(system_->Renderer(), surface);
        SDL_FreeSurface(surface);
    }
    if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    } else {
        // Kept as a failed entry, so the warning comes once and not every frame.
        Log::Warn("text: cannot draw \"{}\" at {} px ({})", utf8, pixelHeight, SDL_GetError());
    }
    const long pixels = static_cast<long>(entry.width) * entry.height;
    // With 2,090,000 pixels held, a 400 by 40 line would make 2,106,000, over the 2,097,152 limit,
    // so the oldest lines go. A line bigger than the whole limit empties the cache and is still
    // kept.
    while (!lines_.empty() && (lines_.size() >= MAX_LINES || linePixels_ + pixels > MAX_LINE_PIXELS)) {
        auto oldest = lines_.find(lineUse_.back());
        if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
        linePixels_ -= static_cast<long>(oldest->second.width) * oldest->second.height;
        lines_.erase(oldest);
        lineUse_.pop_back();
    }
    linePixels_ += pixels;
    // The list needs its copy of the key before the map takes it by move below.
    lineUse_.push_front(key);
    entry.use = lineUse_.begin();
    return &lines_.emplace(std::move(key), entry).first->second;
}

Vec2 SdlText::Measure(const std::string& utf8, const TextStyle& style) {
    const int height = PixelHeight(style.size);
    if (height < 1) return {};
    if (!HasFont()) return {};
    // The size of the very texture DrawText copies, so layout and drawing agree.
    if (!utf8.empty())
        if (const LineEntry* line = Line(utf8, height, style.bold); line && line->texture)
            return {static_cast<float>(line->width), static_cast<float>(line->height)};
    // Empty text and lines without a texture are measured from the font instead.
    TTF_Font* font = Font(height, style.bold);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return {};
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlText::Draw(const std::string& utf8, Vec2 at, const TextStyle& style, Color color) {
    const int height = PixelHeight(style.size);
    if (!HasFont() || utf8.empty() || height < 1 || color.a <= 0) return;
    const LineEntry* line = Line(utf8, height, style.bold);
    if (!line || !line->texture) return;
    const float w = static_cast<float>(line->width), h = static_cast<float>(line->height);
    float x = at.x;
    if (style.align == TextAlign::Center) x -= w / 2;
    if (style.align == TextAlign::Right) x -= w;
    // The tint stays on the shared texture, so it is set before every copy.
    SDL_SetTextureColorMod(line->texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(line->texture, Channel(color.a));
    // at.y is the line's middle: a centred 120 by 30 line at (200, 100) starts at (140, 85).
    const SDL_FRect dst{x, at.y - h / 2, w, h};
    SDL_RenderCopyF(system_->Renderer(), line->texture, nullptr, &dst);
}

}  // namespace platform
