#pragma once
// The game in a browser page: the browser calls for every frame, so the app
// lives on the heap and the loop is the page's. Also the test interface of
// the page (window.breachline.run / dump, in web/index.html).
#include "CommandLine.h"

namespace WebLoop {

// Starts the game and hands the frames to the browser; returns only when
// the start failed (the exit code).
int Run(const Options& options);

}  // namespace WebLoop
