/*
 * Builds the four headless parts and hands them over as one backend, along with typed pointers to
 * the same objects.
 */
#include "platform/headless/HeadlessBackend.h"

#include <memory>

namespace platform {

HeadlessParts MakeHeadlessBackend() {
    auto renderer = std::make_unique<HeadlessRenderer>();
    auto audio = std::make_unique<HeadlessAudio>();
    auto haptics = std::make_unique<HeadlessHaptics>();
    auto window = std::make_unique<HeadlessWindow>();
    // The raw pointers are taken before the moves below, which leave the local owners null.
    HeadlessParts parts{{}, renderer.get(), audio.get(), haptics.get(), window.get()};
    parts.backend.renderer = std::move(renderer);
    parts.backend.audio = std::move(audio);
    parts.backend.haptics = std::move(haptics);
    parts.backend.window = std::move(window);
    return parts;
}

}  // namespace platform
