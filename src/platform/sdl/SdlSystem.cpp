#include "platform/sdl/SdlSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_opengl.h>
#include <SDL_ttf.h>

#if defined(__unix__)
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/Log.h"
#include "platform/Signals.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {
namespace {

// SDL_Init and SDL_Quit are process-wide: a second live backend would have
// its SDL shut down under it by the first one's exit.
bool alive = false;

constexpr int MIXER_CHUNK = 1024;

// Whether OpenGL here is a rasteriser that draws on the CPU (Mesa's, or the
// system's fallback), asked of a small hidden window of its own.
bool AskOpenGl() {
    SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return false;  // no OpenGL at all: SDL's own choice falls back by itself
    bool software = false;
    if (SDL_GLContext gl = SDL_GL_CreateContext(probe)) {
        using GetString = const GLubyte*(APIENTRY*)(GLenum);
        const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (const GLubyte* text = getString ? getString(GL_RENDERER) : nullptr) {
            std::string name(reinterpret_cast<const char*>(text));
            Log::Info("OpenGL draws with {}", name);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "gdi generic"})
                software = software || name.find(cpu) != std::string::npos;
        }
        SDL_GL_DeleteContext(gl);
    }
    SDL_DestroyWindow(probe);
    return software;
}

// The same, asked before SDL starts here. Where processes can fork, a child
// asks: a software OpenGL, once loaded, keeps its libraries, caches and a
// thread per core in the process for good (some 50 MB and 30 threads), even
// when it is never drawn with.
bool OpenGlDrawsInSoftware() {
#if defined(__EMSCRIPTEN__)
    return false;  // WebGL: the browser has made its own choice
#elif defined(__unix__) && !defined(__ANDROID__)
    int answer[2];
    if (pipe(answer) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(answer[0]);
        setenv("LP_NUM_THREADS", "0", 1);  // Mesa's rasteriser threads: not needed for one question
        char verdict = 'h';
        if (SDL_Init(SDL_INIT_VIDEO) == 0 && AskOpenGl()) verdict = 's';
        const ssize_t written = write(answer[1], &verdict, 1);
        _exit(written == 1 ? 0 : 1);
    }
    close(answer[1]);
    char verdict = 'h';
    if (child > 0) {
        constexpr int WAIT_MS = 5000;
        pollfd ready{answer[0], POLLIN, 0};
        if (poll(&ready, 1, WAIT_MS) != 1 || read(answer[0], &verdict, 1) != 1) {
            Log::Warn("the OpenGL driver did not answer; drawing as SDL chooses");
            kill(child, SIGKILL);
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    close(answer[0]);
    return verdict == 's';
#else
    return AskOpenGl();
#endif
}

// The render driver to ask for: the player's, SDL's hint, or the cheapest
// here. An OpenGL that draws on the CPU costs several times SDL's own
// software renderer for the same picture (a texture upload, a full-window
// rasterisation and a copy per frame, on a dozen threads), and only the
// software renderer can show just the changed parts of a frame.
std::string PickDriver(const std::string& asked) {
    if (!asked.empty()) return asked;
    if (const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER); hint && *hint) return hint;
    return OpenGlDrawsInSoftware() ? "software" : "";
}

int DriverIndex(const std::string& name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
    }
    return -1;
}

bool DrawsIntoTextures(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
}

SDL_Renderer* CreateRenderer(SDL_Window* window, const std::string& driver, bool vsync) {
    const Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? Uint32{SDL_RENDERER_PRESENTVSYNC} : 0u);
    if (driver != "software") {
        int index = -1;
        if (!driver.empty() && (index = DriverIndex(driver)) < 0)
            Log::Warn("no renderer named {} in this build; using the accelerated one", driver);
        if (SDL_Renderer* r = SDL_CreateRenderer(window, index, flags | SDL_RENDERER_ACCELERATED)) {
            if (DrawsIntoTextures(r)) return r;
            SDL_DestroyRenderer(r);
        }
        Log::Info("no accelerated renderer ({}); drawing in software", SDL_GetError());
    }
    // The software renderer always exists and can draw into textures. It
    // draws straight into the window's own memory, and with the window's
    // native framebuffer (not one emulated through an OpenGL texture) only
    // the changed boxes of a frame go to the screen.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, DriverIndex("software"),
                              SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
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

    const std::string driver = PickDriver(options.renderer);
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
    sys->renderer_ = CreateRenderer(sys->window_, driver, options.vsync);
    if (!sys->renderer_) return fail(std::string("cannot create a renderer: ") + SDL_GetError());
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sys->renderer_, &info) == 0)
        Log::Info("drawing with SDL's {} renderer", info.name);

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
    // One channel: every sound and both music loops are made in mono, and
    // each loaded sound is kept in the mixer's format, so a stereo mix would
    // only hold (and mix) every sample twice; SDL spreads it to the speakers.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 1, MIXER_CHUNK) != 0) {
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
