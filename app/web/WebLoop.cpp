#include "web/WebLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "App.h"
#include "platform/KeyValueStore.h"
#include "platform/StateDump.h"
#include "platform/web/WebPage.h"
#include "store/CPrefStore.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds SCENE_SLICE{4};

struct Page {
    App* app = nullptr;
    Clock::time_point last;
    uint64_t commitsKept = 0;  // store transactions already copied to the browser's storage
    Clock::time_point lastPersist;
    Clock::time_point lastAction;
    bool ended = false;
    std::string answer;  // the text handed back to JavaScript
};

Page& ThePage() {
    static Page page;
    return page;
}

// An event other than pointer motion: a player's action or the page's state
// changing, whose writes should be in storage before the next frame.
bool ActionWaiting() {
    SDL_PumpEvents();
    SDL_Event events[64];
    const int n = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < n; ++i) {
        const Uint32 type = events[i].type;
        if (type != SDL_MOUSEMOTION && type != SDL_FINGERMOTION) return true;
    }
    return false;
}

// What a player's action writes (at once, or when its animation lands a
// little later) is copied at once; the writes of the shots that follow on
// their own at most once a second.
void KeepWrites(Page& page, bool action) {
    const auto time = Clock::now();
    if (action) page.lastAction = time;
    const platform::KeyValueStore* store = CPrefStore::Store();
    const uint64_t commits = store ? store->Commits() : 0;
    if (commits == page.commitsKept) return;
    const bool afterAction = time - page.lastAction < std::chrono::seconds(3);
    if (!afterAction && time - page.lastPersist < std::chrono::seconds(1)) return;
    page.commitsKept = commits;
    page.lastPersist = time;
    platform::web::Persist();
}

void End(Page& page) {
    page.ended = true;
    emscripten_cancel_main_loop();
    delete page.app;  // saves, as closing the window does
    page.app = nullptr;
    platform::web::Persist();
    platform::web::Ended("The game has ended. Reload the page to play again.");
}

void Frame(void* arg) {
    Page& page = *static_cast<Page*>(arg);
    const auto now = Clock::now();
    // A tab in the background gets no frames: that time is the pause's, not
    // one long frame.
    const float dt = std::min(0.1f, std::chrono::duration<float>(now - page.last).count());
    page.last = now;
    const bool action = ActionWaiting();
    page.app->Step(page.app->IsPaused() ? 0 : dt);
    if (page.app->QuitRequested()) return End(page);
    // What a scene writes as it is built (its start-up counters) is no
    // player's action, and copying the store costs the page a frame's time:
    // it goes with the first frame of the scene.
    if (!page.app->Loading()) KeepWrites(page, action);
    platform::web::FrameDone(std::chrono::duration<double, std::milli>(Clock::now() - now).count());
}

}  // namespace

int WebLoop::Run(const Options& options) {
    Page& page = ThePage();
    page.app = new App(options);
    int exitCode = 0;
    if (!page.app->Start(exitCode)) {
        delete page.app;
        page.app = nullptr;
        platform::web::Ended("The game could not start (see the console).");
        return exitCode;
    }
    // A few milliseconds of a new scene a frame: the picture on screen stays
    // smooth while the next scene is built under it.
    page.app->BuildScenesInSlices(SCENE_SLICE);
    page.last = page.lastPersist = Clock::now();
    emscripten_set_main_loop_arg(Frame, &page, 0, 1);
    return 0;
}

// The test interface: the script commands run as in a scripted run, frame by
// frame at once; the answer is empty, or what went wrong.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bl_run(const char* lines) {
    Page& page = ThePage();
    if (!page.app) return "the game is not running";
    auto parsed = platform::Script::Parse(lines);
    if (auto* error = std::get_if<platform::ScriptError>(&parsed)) {
        page.answer = "line " + std::to_string(error->line) + ": " + error->message;
        return page.answer.c_str();
    }
    const int code = page.app->RunCommands(std::get<std::vector<platform::ScriptCommand>>(parsed));
    page.answer =
        code == 0 ? "" : "the script stopped with code " + std::to_string(code) + " (see the console)";
    if (page.app->QuitRequested())
        End(page);
    else
        KeepWrites(page, true);
    return page.answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* bl_dump() {
    Page& page = ThePage();
    if (!page.app) return "null";
    page.answer = page.app->DumpState().dump();
    return page.answer.c_str();
}

// A scene is being built: the page's script commands wait for it, frame by frame.
extern "C" EMSCRIPTEN_KEEPALIVE int bl_loading() {
    Page& page = ThePage();
    return page.app && page.app->Loading() ? 1 : 0;
}

// Where a named object is on the canvas ("x y"), empty when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bl_where(const char* name) {
    Page& page = ThePage();
    const auto at = page.app ? page.app->Where(name) : std::nullopt;
    page.answer = at ? std::to_string(at->x) + " " + std::to_string(at->y) : "";
    return page.answer.c_str();
}

// The browser's back gesture, as the back key.
extern "C" EMSCRIPTEN_KEEPALIVE void bl_back() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
}
