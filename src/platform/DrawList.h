#pragma once
// A frame's draw calls, recorded as the scene asks for them and kept until the
// next frame is finished: the headless renderer answers tests from them and
// the SDL renderer draws again only where they changed.
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace platform {

struct DrawCall {
    enum class Kind { Texture, Rect, RoundedRect, Circle, Text };
    Kind kind{};
    // The area covered: the unrotated texture rectangle, the shape's box (a
    // circle's bounding square) or the text's measured box at its anchor.
    Rect rect{};
    Color color{};  // fill, text colour or texture tint
    TextureId texture = 0;
    float rotation = 0;
    float radius = 0;  // rounded rectangles and circles
    std::string text{};
    TextStyle style{};
    Vec2 at{};  // text: the point it is aligned on
    bool operator==(const DrawCall& other) const;
};

class DrawList {
  public:
    // Starts a new frame; the last finished one is kept.
    void Begin(Color clear);
    const DrawCall& DrawTexture(TextureId texture, Rect dst, float rotationDegrees, Color tint);
    const DrawCall& FillRect(Rect rect, Color color);
    const DrawCall& FillRoundedRect(Rect rect, float radius, Color color);
    const DrawCall& FillCircle(Vec2 centre, float radius, Color color);
    // `size` is the text as the renderer measures it.
    const DrawCall& DrawText(const std::string& utf8, Vec2 at, Vec2 size, const TextStyle& style,
                             Color color);
    // The frame being drawn becomes the last finished one.
    void End();

    const std::vector<DrawCall>& Current() const { return current_; }
    const std::vector<DrawCall>& Last() const { return last_; }
    Color Clear() const { return clear_; }
    Color LastClear() const { return lastClear_; }

  private:
    const DrawCall& Add(DrawCall call);

    std::vector<DrawCall> current_, last_;
    Color clear_{}, lastClear_{};
};

}  // namespace platform
