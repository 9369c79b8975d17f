#include "platform/sdl/FrameCompare.h"

#include <cmath>

#include "platform/sdl/SdlPixels.h"

namespace platform {

PixelBox BoundsOf(const DrawCall& c) {
    switch (c.kind) {
        case DrawCall::Kind::Texture: {
            const Rect n = Normalised(c.rect);
            const float turn = std::fmod(c.rotation, 360.f);
            if (turn == 0) return BoxAround(n.x, n.y, n.x + n.w, n.y + n.h, 2);
            // Turned about its centre: the box around the turned corners.
            const float a = turn * static_cast<float>(M_PI) / 180;
            const float hw = (std::abs(n.w * std::cos(a)) + std::abs(n.h * std::sin(a))) / 2;
            const float hh = (std::abs(n.w * std::sin(a)) + std::abs(n.h * std::cos(a))) / 2;
            const float cx = n.x + n.w / 2, cy = n.y + n.h / 2;
            return BoxAround(cx - hw, cy - hh, cx + hw, cy + hh, 3);
        }
        case DrawCall::Kind::Rect:
        case DrawCall::Kind::RoundedRect:
        case DrawCall::Kind::Circle: {
            const Rect n = Normalised(c.rect);
            return BoxAround(n.x, n.y, n.x + n.w, n.y + n.h, 1);
        }
        case DrawCall::Kind::Text: {
            if (c.text.empty()) return {};
            return BoxAround(c.rect.x, c.rect.y, c.rect.x + c.rect.w, c.rect.y + c.rect.h, 2);
        }
    }
    return CANVAS_BOX;
}

// Walks both frames in step. A call found again a little further on in the
// other frame means the calls skipped over were added or removed; otherwise
// the call changed. Calls matched stay in the same order in both frames, so
// any pixel that no unmatched call can touch sees the same calls in the
// same order, and comes out the same.
void CompareFrames(const std::vector<DrawCall>& was, const std::vector<PixelBox>& wasBounds,
                   const std::vector<DrawCall>& now, const std::vector<PixelBox>& nowBounds,
                   DirtyRegion& region) {
    constexpr size_t LOOK_AHEAD = 16;
    const auto findAhead = [](const std::vector<DrawCall>& in, size_t from, const DrawCall& what) {
        for (size_t d = 1; d <= LOOK_AHEAD && from + d < in.size(); ++d)
            if (in[from + d] == what) return d;
        return size_t{0};
    };
    size_t i = 0, j = 0;
    while (i < was.size() && j < now.size()) {
        if (was[i] == now[j]) {
            ++i;
            ++j;
        } else if (const size_t added = findAhead(now, j, was[i])) {
            for (const size_t end = j + added; j < end; ++j) region.Add(nowBounds[j]);
        } else if (const size_t removed = findAhead(was, i, now[j])) {
            for (const size_t end = i + removed; i < end; ++i) region.Add(wasBounds[i]);
        } else {
            region.Add(wasBounds[i++]);
            region.Add(nowBounds[j++]);
        }
    }
    for (; i < was.size(); ++i) region.Add(wasBounds[i]);
    for (; j < now.size(); ++j) region.Add(nowBounds[j]);
}

}  // namespace platform
