#include "platform/sdl/SdlSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include "platform/Log.h"
#include "platform/Signals.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {
namespace {

// SDL_Init and SDL_Quit are process-wide: a second live backend would have
// its SDL shut down under it by the first one's exit.
bool alive = false;

constexpr int MIXER_CHUNK = 1024;

SDL_Renderer* CreateRenderer(SDL_Window* window, bool vsync) {
    const Uint32 accelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                               (vsync ? Uint32{SDL_RENDERER_PRESENTVSYNC} : 0u);
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, accelerated)) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE)) return r;
        SDL_DestroyRenderer(r);
    }
    // The software renderer always exists and can draw into textures; it is
    // what a machine without a GPU (or without a display) gets.
    Log::Info("no accelerated renderer ({}); drawing in software", SDL_GetError());
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

std::shared_ptr<SdlSystem> SdlSystem::Create(const SdlOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (alive) return fail("an SDL backend is already open");

    // Our own SIGINT/SIGTERM handlers turn into Quit events in every backend;
    // SDL's would only work here and would push an SDL_QUIT instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    InstallSignalHandlers();
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("SDL: ") + SDL_GetError());
    std::shared_ptr<SdlSystem> sys(new SdlSystem());
    alive = true;

    sys->window_ = SDL_CreateWindow(options.title.c_str(), options.windowX.value_or(SDL_WINDOWPOS_CENTERED),
                                    options.windowY.value_or(SDL_WINDOWPOS_CENTERED),
                                    options.windowWidth > 0 ? options.windowWidth : 540,
                                    options.windowHeight > 0 ? options.windowHeight : 960,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sys->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(sys->window_, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
    sys->renderer_ = CreateRenderer(sys->window_, options.vsync);
    if (!sys->renderer_) return fail(std::string("cannot create a renderer: ") + SDL_GetError());

    if (TTF_Init() == 0)
        sys->ttf_ = true;
    else
        Log::Warn("text: SDL_ttf cannot start ({}); text is not drawn", TTF_GetError());

    if (options.audio) sys->audioOpen_ = sys->OpenAudio();

    // Rumble is a bonus: without these subsystems there is simply none.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Log::Info("no game controllers: {}", SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) Log::Info("no haptic devices: {}", SDL_GetError());
    return sys;
}

bool SdlSystem::OpenAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("no audio device ({}); the game runs silent", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, MIXER_CHUNK) != 0) {
        Log::Warn("no audio device ({}); the game runs silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

SdlSystem::~SdlSystem() {
    if (audioOpen_) Mix_CloseAudio();
    if (ttf_) TTF_Quit();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    alive = false;
}

// The drawable size comes from the window: the renderer's own output size is
// that of its current target, which is the canvas nearly all the time.
Vec2 SdlSystem::PixelSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Letterbox SdlSystem::CurrentLetterbox() const {
    const Vec2 size = PixelSize();
    return Letterbox(static_cast<int>(size.x), static_cast<int>(size.y));
}

Vec2 SdlSystem::PointsToPixels(Vec2 points) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return points;
    const Vec2 size = PixelSize();
    return {points.x * size.x / w, points.y * size.y / h};
}

Vec2 SdlSystem::NormalisedToPixels(Vec2 normalised) const {
    const Vec2 size = PixelSize();
    return {normalised.x * size.x, normalised.y * size.y};
}

}  // namespace platform
