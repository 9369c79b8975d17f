#include "App.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <thread>

#include "HomeScene.h"
#include "bot/Bot.h"
#ifdef __EMSCRIPTEN__
#include "web/WebLoop.h"
#endif
#include "IntroScene.h"
#include "home/HomeController.h"
#include "platform/AnalyticsLog.h"
#include "platform/Camera.h"
#include "platform/ContentFile.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Signals.h"
#include "platform/sdl/SdlBackend.h"
#include "shell/AnalyticsManager.h"
#include "shell/DialogController.h"
#include "shell/GTil.h"
#include "shell/SceneLoader.h"
#include "shell/ScreenFader.h"
#include "store/CPrefStore.h"
#include "store/CUtils.h"
#include "store/GameConfig.h"
#include "store/SaveFile.h"

#ifndef BL_VERSION
#define BL_VERSION "dev"
#endif

#ifndef BL_SOURCE_ASSETS
#define BL_SOURCE_ASSETS "assets"
#endif

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The installed game keeps its assets in ../share/breachline beside bin/; a
// build tree uses the source folder.
std::string FindAssets(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* env = std::getenv("BREACHLINE_ASSETS")) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "breachline";
        if (fs::exists(installed / "content", ec)) return installed.string();
    }
    return BL_SOURCE_ASSETS;
}

bool EnvironmentHas(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Without a display SDL falls back to drawing into memory, and the game would
// run on where nobody sees it. A video driver asked for by name (offscreen
// for pictures, kmsdrm on a console) is the player's own choice.
bool NoDisplay(int& exitCode) {
    std::cerr << "breachline: no display to show the game on: start it in a desktop session (DISPLAY or "
                 "WAYLAND_DISPLAY set), or play a script without one: --headless --script FILE\n";
    exitCode = 2;
    return false;
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/breachline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/breachline";
    return "breachline-data";
}

}  // namespace

int App::Main(int argc, char** argv) {
    int exitCode = 0;
    auto options = CommandLine::Parse(argc, argv, exitCode);
    if (!options) return exitCode;
    Log::SetVerbose(options->verbose);
    if (options->bot) return Bot(*options).Run();
#ifdef __EMSCRIPTEN__
    if (options->scriptText.empty() && options->screenshot.empty()) return WebLoop::Run(*options);
#endif
    App app(*options);
    if (!options->exportFile.empty() || !options->importFile.empty()) return app.RunSaveTool();
    if (!app.Start(exitCode)) return exitCode;
    if (!options->scriptText.empty()) {
        auto parsed = Script::Parse(options->scriptText);
        if (auto* error = std::get_if<ScriptError>(&parsed)) {
            std::cerr << "breachline: " << options->script << ":" << error->line << ": " << error->message
                      << "\n";
            return 2;
        }
        const int code = app.RunScript(std::get<std::vector<ScriptCommand>>(parsed));
        if (code != 0 || options->screenshot.empty()) return code;
        return app.TakeScreenshot(options->screenshot);
    }
    if (!options->screenshot.empty()) {
        app.Advance(1.0);  // let the scene settle into its first second
        return app.TakeScreenshot(options->screenshot);
    }
    return app.RunInteractive();
}

App::App(Options options) : options_(std::move(options)) {}

App::~App() {
    scene_.reset();  // scene objects may still talk to the backend while they go
    RememberWindowPlace();
    // Like a phone's preference store, ours is written out when the game ends.
    if (store_) CPrefStore::Save();
    GTil::settings = {};
    CPrefStore::Attach(nullptr);
    CUtils::SetWallClock(nullptr);
}

bool App::Start(int& exitCode) {
    const bool driverNamed = EnvironmentHas("SDL_VIDEODRIVER");
#ifndef __EMSCRIPTEN__
    // A page always has its canvas; a desktop without a display has nowhere to draw.
    if (!options_.headless && !driverNamed && !EnvironmentHas("DISPLAY") &&
        !EnvironmentHas("WAYLAND_DISPLAY")) {
        return NoDisplay(exitCode);
    }
#endif
    assetsDir_ = FindAssets(options_.assets);
    Log::Info("assets from {}", assetsDir_);
    const bool scripted = options_.headless || !options_.script.empty() || !options_.screenshot.empty();
    scripted_ = scripted;
    // Scripted runs repeat exactly unless told otherwise; a player gets a fresh game.
    Random::Seed(options_.seed.value_or(scripted ? 1u : std::random_device{}()));
    if (scripted) {
        const double start = options_.startTime ? *options_.startTime : SystemWallClock().Now();
        auto fake = std::make_unique<FakeWallClock>(start);
        fakeWall_ = fake.get();
        wallClock_ = std::move(fake);
    } else {
        wallClock_ = std::make_unique<SystemWallClock>();
    }
    if (!OpenStore(exitCode)) return false;
    if (options_.headless) {
        InstallSignalHandlers();
        headless_ = MakeHeadlessBackend();
        backend_ = std::make_unique<Backend>(std::move(headless_.backend));
    } else {
        SdlOptions sdl;
        sdl.renderer = options_.renderer;
        RestoreWindowPlace(sdl);
        std::string error;
        auto made = MakeSdlBackend(sdl, &error);
        if (!made) {
            std::cerr << "breachline: " << error << "\n";
            exitCode = 1;
            return false;
        }
        backend_ = std::make_unique<Backend>(std::move(*made));
        // A display named but out of reach ends in memory too.
        if (!scripted && !driverNamed && !backend_->window->OnScreen()) return NoDisplay(exitCode);
    }
    textures_ = std::make_unique<TextureLibrary>(*backend_->renderer, assetsDir_ + "/art");
    try {
        LoadScene(options_.startScene);
        building_.RunAll();
    } catch (const ContentFile::Error& e) {
        std::cerr << "breachline: " << e.what() << "\n";
        exitCode = 1;
        return false;
    }
    // The game starts with the input focus: the first session begins now.
    scene_->RaiseApp(AppEvent::FocusGained);
    return true;
}

// The window comes back where the player left it. These are plain platform
// values, not progress: they are read before the cipher is on.
void App::RestoreWindowPlace(SdlOptions& sdl) const {
    if (!store_->HasKey(WINDOW_WIDTH) || !store_->HasKey(WINDOW_HEIGHT)) return;
    sdl.windowWidth = std::clamp(store_->GetInt(WINDOW_WIDTH), MIN_WINDOW_WIDTH, 4000);
    sdl.windowHeight = std::clamp(store_->GetInt(WINDOW_HEIGHT), MIN_WINDOW_HEIGHT, 4000);
    if (store_->HasKey(WINDOW_X) && store_->HasKey(WINDOW_Y)) {
        sdl.windowX = store_->GetInt(WINDOW_X);
        sdl.windowY = store_->GetInt(WINDOW_Y);
    }
}

// Only a window a player moved is worth keeping: a scripted run or one drawn
// into memory has a place nobody chose.
void App::RememberWindowPlace() {
    if (!store_ || !backend_ || scripted_) return;
    if (auto place = backend_->window->Place()) {
        store_->SetInt(WINDOW_X, place->x);
        store_->SetInt(WINDOW_Y, place->y);
        store_->SetInt(WINDOW_WIDTH, place->width);
        store_->SetInt(WINDOW_HEIGHT, place->height);
    }
}

int App::RunSaveTool() {
    assetsDir_ = FindAssets(options_.assets);
    wallClock_ = std::make_unique<SystemWallClock>();
    int exitCode = 0;
    if (!OpenStore(exitCode)) return exitCode;
    CPrefStore::useRijndael(true);  // as every scene has it
    std::string message;
    const bool done = options_.exportFile.empty()
                          ? Dravik::SaveFile::Import(options_.importFile, message)
                          : Dravik::SaveFile::Export(options_.exportFile, wallClock_->Now(), message);
    (done ? std::cout : std::cerr) << "breachline: " << message << "\n";
    return done ? 0 : 1;
}

namespace {

// The files a store that could not be read was moved aside as.
std::set<std::filesystem::path> CorruptFiles(const std::filesystem::path& dataDir) {
    std::set<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec)) {
        if (entry.path().filename().string().rfind(std::string(KeyValueStore::FILE_NAME) + ".corrupt-", 0) ==
            0)
            found.insert(entry.path());
    }
    return found;
}

}  // namespace

void App::KeepBackups(bool storeWasUnreadable) {
    // The files hold plain values, read through the cipher every scene uses.
    CPrefStore::useRijndael(true);
    const std::filesystem::path dataDir = store_->FilePath().parent_path();
    if (storeWasUnreadable) {
        Dravik::SaveFile::restoreOffer = Dravik::SaveFile::NewestBackup(dataDir);
        return;  // what is left of it is no day's good state
    }
    Dravik::SaveFile::restoreOffer.reset();
    Dravik::SaveFile::RotateBackups(dataDir, wallClock_->Now());
}

bool App::OpenStore(int& exitCode) {
    GameConfig config;
    try {
        config = GameConfig::Load(assetsDir_ + "/content/game.json");
    } catch (const ContentFile::Error& e) {
        std::cerr << "breachline: " << e.what() << "\n";
        exitCode = 1;
        return false;
    }
    const std::filesystem::path dataDir = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
    const auto corruptBefore = CorruptFiles(dataDir);
    auto opened = KeyValueStore::Open(dataDir);
    if (!opened.store) {
        std::cerr << "breachline: " << opened.error << "\n";
        exitCode = 1;
        return false;
    }
    store_ = std::move(opened.store);
    CPrefStore::SetSalts(config.prefsSalt, config.prefsKeySalt);
    CPrefStore::Attach(store_.get());
    CUtils::SetWallClock(wallClock_.get());
    if (options_.exportFile.empty() && options_.importFile.empty())
        KeepBackups(CorruptFiles(dataDir) != corruptBefore);
    analytics_ = std::make_unique<AnalyticsLog>(store_->FilePath().parent_path() / AnalyticsLog::FILE_NAME,
                                                *wallClock_);
    GTil::settings = {config.remoteTextUrl, store_.get(), {}};
    return true;
}

void App::LoadScene(int index) {
    if (index != 0 && index != 1) {
        Log::Warn("there is no scene {}; staying in scene {}", index, sceneIndex_);
        return;
    }
    // A fade-out that finished in the old scene carries over: the new scene
    // starts dark and fades in once it has loaded.
    const bool dark = ScreenFader::instance && ScreenFader::instance->IsDark();
    scene_.reset();
    // An import asked for in the old scene replaces the store now that
    // nothing of that scene can write to it any more.
    Dravik::SaveFile::ApplyPending();
    scene_ = std::make_unique<Scene>(gameClock_);
    scene_->SetBackend(backend_.get(), textures_.get());
    sceneIndex_ = index;
    CUtils::activeSceneIndex = SceneLoader::activeIndex = index;
    AddBaseDump();
    // Every scene has its fader and its analytics manager.
    scene_->CreateUi<ScreenFader>(nullptr, dark);
    scene_->Create<AnalyticsManager>(nullptr, *analytics_, *analytics_, BL_VERSION);
    if (index == 0) {
        building_ = {};
        building_.Add([this] { IntroScene::Build(*scene_, assetsDir_); });
    } else {
        building_ = HomeScene::Steps(*scene_, assetsDir_);
    }
    building_.Add([this] { scene_->Flush(); });
}

void App::ContinueLoading(bool all) {
    try {
        if (all) {
            building_.RunAll();
        } else {
            building_.RunFor(sliceBudget_.value_or(std::chrono::hours(1)));
        }
    } catch (const ContentFile::Error& e) {
        std::cerr << "breachline: " << e.what() << "\n";
        building_ = {};
        // The half-built scene goes without pause or quit events, so nothing
        // of it is saved over the player's game.
        scene_ = std::make_unique<Scene>(gameClock_);
        quit_ = true;
        exitCode_ = 1;
    }
}

void App::ChangeScene(int index) {
    LoadScene(index);
    if (!sliceBudget_) ContinueLoading(true);
}

std::optional<Vec2> App::Where(const std::string& name) const {
    if (Loading()) return std::nullopt;
    return Resolve({name, {}});
}

nlohmann::json App::DumpState() {
    if (!Loading()) return scene_->Dump().Build();
    return {
        {"scene", {{"index", sceneIndex_}, {"name", sceneIndex_ == 0 ? "intro" : "home"}, {"loading", true}}},
        {"time", {{"game", gameClock_.Now()}, {"wall", wallClock_->Now()}, {"paused", paused_}}}};
}

namespace {

// Resident memory of this process in kB (-1 where the system does not say):
// a dump taken at a moment tells what the game held at that moment, however
// slowly whoever reads it looks.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

void App::AddBaseDump() {
    Scene& scene = *scene_;
    scene.Dump().Add(scene.WorldRoot(), "scene", [this] {
        return nlohmann::json{{"index", sceneIndex_}, {"name", sceneIndex_ == 0 ? "intro" : "home"}};
    });
    scene.Dump().Add(scene.WorldRoot(), "memory", [] {
        return nlohmann::json{{"residentKb", ResidentKb()}};
    });
    scene.Dump().Add(scene.WorldRoot(), "time", [this] {
        return nlohmann::json{{"game", gameClock_.Now()}, {"wall", wallClock_->Now()}, {"paused", paused_}};
    });
    scene.Dump().Add(scene.WorldRoot(), "objects", [&scene] {
        nlohmann::json list = nlohmann::json::array();
        scene.ForEach([&](Object& o) {
            if (o.Name().empty()) return;
            const Vec3 p = o.WorldPosition();
            list.push_back({{"name", o.Name()},
                            {"kind", o.Kind()},
                            {"active", o.IsActive()},
                            {"layer", o.GetLayer() == Layer::UI ? "ui" : "world"},
                            {"position", {p.x, p.y}}});
        });
        return list;
    });
}

void App::Dispatch(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Pause:
            Pause(true);
            break;
        case InputEvent::Kind::Resume:
            Pause(false);
            break;
        case InputEvent::Kind::Quit:
            Quit();
            break;
        case InputEvent::Kind::ToggleFullscreen:
            fullscreen_ = !fullscreen_;
            backend_->window->SetFullscreen(fullscreen_);
            break;
        default:
            scene_->HandleInput(event);
            break;
    }
}

// The window hidden or shown is also the loss and return of the input focus
// (a phone's app going to the background and back).
void App::Pause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        scene_->RaiseApp(AppEvent::FocusLost);
        scene_->RaiseApp(AppEvent::Pause);
        gameClock_.SetPaused(true);
    } else {
        gameClock_.SetPaused(false);
        scene_->RaiseApp(AppEvent::Resume);
        scene_->RaiseApp(AppEvent::FocusGained);
    }
}

void App::MoveWallClock(double seconds) {
    if (fakeWall_) fakeWall_->Advance(seconds);
}

void App::Quit() {
    if (quit_) return;
    quit_ = true;
    // Closing the window takes the focus with it, so the session gets its end.
    if (!paused_) scene_->RaiseApp(AppEvent::FocusLost);
    scene_->RaiseApp(AppEvent::Quit);
}

void App::Step(float dt) {
    if (Loading()) return ContinueLoading(false);
    for (const InputEvent& e : backend_->window->PollEvents()) {
        if (quit_) break;
        Dispatch(e);
    }
    if (quit_) return;
    if (fakeWall_ && !paused_) fakeWall_->Advance(dt);
    scene_->Tick(dt);
    if (scene_->QuitRequested()) Quit();
    if (const int next = scene_->RequestedScene(); next >= 0 && !quit_) ChangeScene(next);
    if (quit_ || Loading()) return;
    // A scripted run draws only the frames it takes pictures of.
    if (!options_.headless && !scripted_) Draw();
}

void App::Advance(double seconds) {
    const double end = gameClock_.Now() + seconds - 1e-9;
    if (paused_) {
        // The game clock stands still while paused: only the wall clock moves.
        if (fakeWall_) fakeWall_->Advance(seconds);
        Step(0);
        return;
    }
    while (gameClock_.Now() < end && !quit_) {
        const double left = end + 1e-9 - gameClock_.Now();
        Step(static_cast<float>(std::min<double>(FRAME, left)));
    }
}

bool App::Tap(const ScriptTarget& target) {
    auto at = Resolve(target);
    if (!at) return false;
    Inject({InputEvent::Kind::PointerDown, *at});
    Inject({InputEvent::Kind::PointerUp, *at});
    return true;
}

bool App::Drag(const ScriptTarget& fromTarget, const ScriptTarget& toTarget) {
    auto from = Resolve(fromTarget);
    auto to = from ? Resolve(toTarget) : std::nullopt;
    if (!from || !to) return false;
    Inject({InputEvent::Kind::PointerDown, *from});
    constexpr int STEPS = 8;
    for (int i = 1; i <= STEPS; ++i) {
        const float t = static_cast<float>(i) / STEPS;
        Inject({InputEvent::Kind::PointerMove, *from + (*to - *from) * t});
    }
    Inject({InputEvent::Kind::PointerUp, *to});
    return true;
}

void App::Inject(InputEvent event) {
    if (headless_.window) {
        headless_.window->Push(event);
    } else {
        Dispatch(event);
    }
    Step(paused_ ? 0 : FRAME);
}

std::optional<Vec2> App::Resolve(const ScriptTarget& target) const {
    if (target.name.empty()) return target.point;
    Object* o = scene_->Find(target.name);
    if (!o) return std::nullopt;
    return Camera::ToCanvas(o->GetLayer(), o->WorldPosition());
}

int App::Missing(const ScriptCommand& c) const {
    std::cerr << "breachline: " << options_.script << ":" << c.line << ": no object named @"
              << (Resolve(c.from) ? c.to.name : c.from.name) << "\n";
    return 2;
}

int App::RunScript(const std::vector<ScriptCommand>& commands) {
    const int code = RunCommands(commands);
    if (code != 0) return code;
    if (!quit_) Quit();
    return exitCode_;
}

int App::RunCommands(const std::vector<ScriptCommand>& commands) {
    // A script acts on whole scenes: one being built is finished first, and
    // one it changes to is built at once.
    const auto budget = std::exchange(sliceBudget_, std::nullopt);
    ContinueLoading(true);
    const int code = RunCommandsWhole(commands);
    sliceBudget_ = budget;
    return code;
}

int App::RunCommandsWhole(const std::vector<ScriptCommand>& commands) {
    using K = ScriptCommand::Kind;
    for (const ScriptCommand& c : commands) {
        if (quit_) break;
        switch (c.kind) {
            case K::Wait:
                Advance(c.seconds);
                break;
            case K::Tap:
                if (!Tap(c.from)) return Missing(c);
                break;
            case K::Drag:
                if (!Drag(c.from, c.to)) return Missing(c);
                break;
            case K::KeyBack:
                Inject({InputEvent::Kind::Back, {}});
                break;
            case K::Key:
                Inject({InputEvent::Kind::Key, {}, 0, {}, c.key});
                break;
            case K::Dismiss:
                // The back key for whatever opened, if anything did; the same
                // frame passes either way, so a script keeps its timing.
                if (SomethingOpen()) {
                    Inject({InputEvent::Kind::Back, {}});
                } else {
                    Step(paused_ ? 0 : FRAME);
                }
                break;
            case K::Pause:
                Pause(true);
                break;
            case K::Resume:
                Pause(false);
                break;
            case K::Quit:
                Quit();
                break;
            case K::Clock:
                if (fakeWall_) fakeWall_->Advance(c.seconds);
                break;
            case K::Dump:
                if (!scene_->Dump().Write(c.path)) return 1;
                break;
            case K::Shot:
                if (options_.headless) {
                    Log::Warn("script line {}: shot needs the window backend; skipped", c.line);
                } else if (Draw(); !backend_->renderer->SavePng(c.path)) {
                    std::cerr << "breachline: script line " << c.line << ": could not write " << c.path
                              << "\n";
                    return 1;
                }
                break;
        }
    }
    return 0;
}

bool App::SomethingOpen() const {
    if (const HomeController* home = HomeController::instance) return home->SomethingOpen();
    const DialogController* dialogs = DialogController::instance;
    return dialogs && dialogs->IsDialogShowing();
}

void App::Draw() {
    scene_->Render(*backend_->renderer, textures_.get(), Color::Rgb(0x101820));
}

int App::TakeScreenshot(const std::string& path) {
    Draw();
    if (!backend_->renderer->SavePng(path)) {
        std::cerr << "breachline: could not write the screenshot " << path << "\n";
        return 1;
    }
    return 0;
}

int App::RunInteractive() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!quit_) {
        const auto now = Clock::now();
        // A long stall (a debugger, a dragged window) counts as one short frame.
        const float dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
        last = now;
        Step(paused_ ? 0 : dt);
        const double spent = std::chrono::duration<double>(Clock::now() - now).count();
        backend_->window->WaitFrame(std::max(0.0, backend_->window->FramePeriod() - spent));
    }
    return exitCode_;
}
