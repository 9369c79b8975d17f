#include "platform/WindowFit.h"

#include <algorithm>

namespace platform {
namespace {

// One axis: the size shrinks to what the screen holds (not below the
// minimum), then the start moves so that the frame's both sides are on it.
// Where even the minimum does not fit, the window starts at the screen's
// start, so its title bar and the game's counters are the part that shows.
void Fit(int& start, int& size, int screenStart, int screenSize, int before, int after, int minSize) {
    const int room = screenSize - before - after;
    size = std::max(minSize, std::min(size, room));
    const int first = screenStart + before;
    const int last = std::max(first, screenStart + screenSize - after - size);
    start = std::clamp(start, first, last);
}

}  // namespace

WindowPlace FitOnScreen(const WindowPlace& window, const WindowPlace& usable, const WindowFrame& frame,
                        int minWidth, int minHeight) {
    WindowPlace out = window;
    Fit(out.x, out.width, usable.x, usable.width, frame.left, frame.right, minWidth);
    Fit(out.y, out.height, usable.y, usable.height, frame.top, frame.bottom, minHeight);
    return out;
}

}  // namespace platform
