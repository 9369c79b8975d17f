#pragma once
// The real backend: an SDL window with a 2D renderer, SDL_ttf text, SDL_image
// pictures, SDL_mixer sound and rumble on a controller when there is one. No
// SDL header is reachable from here, so the game above never sees SDL types.
#include <optional>
#include <string>

#include "platform/Backend.h"

namespace platform {

struct SdlOptions {
    int windowWidth = 540, windowHeight = 960;
    std::optional<int> windowX{}, windowY{};  // nothing: centred
    std::string title = "Breachline";
    std::string fontPath{};  // empty: BREACHLINE_FONT, then the system's fonts
    bool audio = true;
    bool vsync = true;
    // An SDL render driver by name ("software", "opengl", "opengles2", ...);
    // empty: SDL_RENDER_DRIVER if set, else the cheapest one here (see
    // SdlSystem).
    std::string renderer{};
};

// Opens the window and the devices. Without a window there is no backend:
// nullopt and the reason in *error. Missing audio, font or rumble only warn.
// One SDL backend can exist at a time.
std::optional<Backend> MakeSdlBackend(const SdlOptions& options, std::string* error);

}  // namespace platform
