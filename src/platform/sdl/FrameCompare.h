#pragma once
// Which pixels a frame's draw calls can touch, and where a new frame differs
// from the one on screen: what lets the SDL renderer draw again only there.
#include <vector>

#include "platform/DrawList.h"
#include "platform/sdl/DirtyRegion.h"

namespace platform {

// Every pixel the call can touch.
PixelBox BoundsOf(const DrawCall& call);

// Adds to `region` every pixel where `now` can come out unlike `was`; each
// call's bounds stand at the same index beside it.
void CompareFrames(const std::vector<DrawCall>& was, const std::vector<PixelBox>& wasBounds,
                   const std::vector<DrawCall>& now, const std::vector<PixelBox>& nowBounds,
                   DirtyRegion& region);

}  // namespace platform
