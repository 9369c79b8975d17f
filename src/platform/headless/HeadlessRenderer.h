#pragma once
// The renderer of the headless backend: draws nothing and records every draw
// call of a frame, so scene tests can ask what is on screen and where. Text is
// measured with a fixed per-character width, which keeps layouts deterministic
// on any machine.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Backend.h"
#include "platform/DrawList.h"

namespace platform {

class HeadlessRenderer : public Renderer {
  public:
    // Width of one character (UTF-8 code point) per unit of text size.
    static constexpr float GLYPH_WIDTH = 0.55f;
    static constexpr float BOLD_GLYPH_WIDTH = 0.6f;

    HeadlessRenderer() = default;
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

    TextureId LoadSvg(const std::string& svgText, int width, int height) override;
    void BeginFrame(Color clear) override;
    void DrawTexture(TextureId texture, Rect dst, float rotationDegrees, Color tint) override;
    void FillRect(Rect rect, Color color) override;
    void FillRoundedRect(Rect rect, float radius, Color color) override;
    void FillCircle(Vec2 centre, float radius, Color color) override;
    void DrawText(const std::string& utf8, Vec2 at, const TextStyle& style, Color color) override;
    Vec2 MeasureText(const std::string& utf8, const TextStyle& style) override;
    void EndFrame() override;
    bool SavePng(const std::string& path) override;

    // The calls of the last finished frame, and of the frame being drawn.
    const std::vector<DrawCall>& LastFrame() const { return calls_.Last(); }
    const std::vector<DrawCall>& CurrentFrame() const { return calls_.Current(); }
    // The first text call of the last finished frame showing exactly `text`, or null.
    const DrawCall* FindText(std::string_view text) const;
    Color LastClear() const { return calls_.LastClear(); }
    int FrameCount() const { return frames_; }
    int TextureCount() const { return static_cast<int>(textureSizes_.size()); }
    // The size a texture was loaded at; {0, 0} for an unknown id.
    Vec2 TextureSize(TextureId texture) const;

  private:
    DrawList calls_;
    std::vector<Vec2> textureSizes_;  // index = id - 1
    int frames_ = 0;
};

}  // namespace platform
