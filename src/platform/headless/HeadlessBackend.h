#pragma once
// The backend with no window and no devices, for tests, the bot and
// --headless runs. The same game code runs on it as on SDL; the typed pointers
// let a test look at what was drawn, played, pulsed and opened. Builds without
// any SDL header.
#include "platform/Backend.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessHaptics.h"
#include "platform/headless/HeadlessRenderer.h"
#include "platform/headless/HeadlessWindow.h"

namespace platform {

// The pointers stay valid while `backend` owns its parts.
struct HeadlessParts {
    Backend backend;
    HeadlessRenderer* renderer;
    HeadlessAudio* audio;
    HeadlessHaptics* haptics;
    HeadlessWindow* window;
};

HeadlessParts MakeHeadlessBackend();

}  // namespace platform
