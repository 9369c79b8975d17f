#pragma once
// Where a window restored from an earlier run may stand: wholly on the usable
// part of a screen (no part past an edge or under a panel, the title bar
// included), as large as it was where that fits, and never below the minimum
// size. A screen unplugged since, or a place saved half off one, would
// otherwise bring the window back with its counters out of reach.
#include "platform/Backend.h"

namespace platform {

// What the window manager's frame adds around the window on each side.
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

WindowPlace FitOnScreen(const WindowPlace& window, const WindowPlace& usable, const WindowFrame& frame,
                        int minWidth, int minHeight);

}  // namespace platform
