/*
 * Builds the shared SDL system first, then gives the renderer, audio, haptics and window each a
 * shared hold on it.
 */
#include "platform/sdl/SdlBackend.h"

#include <memory>

#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlHaptics.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSystem.h"
#include "platform/sdl/SdlWindow.h"

namespace platform {

std::optional<Backend> MakeSdlBackend(const SdlOptions& options, std::string* error) {
    std::shared_ptr<SdlSystem> system = SdlSystem::Create(options, error);
    if (!system) return std::nullopt;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::Create(system, options.fontPath, error);
    if (!renderer) return std::nullopt;
    // Past this point nothing returns nullopt: audio, haptics and window get no error pointer and
    // cannot call off the backend.
    Backend backend;
    backend.renderer = std::move(renderer);
    backend.audio = std::make_unique<SdlAudio>(system);
    backend.haptics = std::make_unique<SdlHaptics>(system);
    backend.window = std::make_unique<SdlWindow>(system);
    return backend;
}

}  // namespace platform
