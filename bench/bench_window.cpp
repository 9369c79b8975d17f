// The game in a real X server (Xvfb, no GPU), in its default window, as a
// player runs it (real clocks, every frame paced by the window): for each
// renderer it can draw with, and the one it picks by itself, ten seconds of
// each state after three to settle: nothing moving, the guide's hand moving,
// every socket firing, firing with the boost's coin rain. Counters: the
// game's CPU as a share of one core, the X server's, the resident set at the
// end and at its peak, and the threads.
//
// WindowSession: half an hour of game time in the window, every frame drawn
// and shown, every panel opened and closed again and again while five guns
// at boost break wall after wall: the resident set at the start and its
// growth.
//
// Skipped with a message where Xvfb is not installed.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "BenchGame.h"
#include "common/XServer.h"

namespace {

using namespace bench;

constexpr double SETTLE = 3, PLAY = 10;

XServer& Server() {
    static XServer server("1280x1100x24");
    return server;
}

bool UseServer(benchmark::State& state) {
    if (!Server().Ok()) {
        state.SkipWithError(("no X server: " + Server().Why()).c_str());
        return false;
    }
    setenv("DISPLAY", Server().Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    return true;
}

// A little in the past, so a restart in real time counts no time away.
double Recently() {
    return static_cast<double>(std::time(nullptr)) - 20;
}

enum class Look { Still, Hand, Firing, CoinRain };

bool MakeSave(Look look, const fs::path& dir) {
    switch (look) {
        case Look::Hand:
            return true;  // a new game: the guide points at the buy button
        case Look::Still: {
            {
                Game game(dir, true, Recently());
                if (!game.Ok()) return false;
                FinishTheGuide();
            }
            Game game(dir, true, Recently());
            return game.Ok();
        }
        case Look::Firing:
        case Look::CoinRain: {
            if (!MakeLongPlayedGame(dir, Recently())) return false;
            if (look == Look::Firing) return true;
            Game game(dir, true, Recently());
            if (!game.Ok()) return false;
            game.Home().speedX2Dialog->EarnSpeedX2(2 * 3600);
            game.GetApp().Advance(1);
            return true;
        }
    }
    return false;
}

void State(benchmark::State& state, Look look, const std::string& renderer) {
    QuietLog quiet;
    if (!UseServer(state)) return;
    TempDir save, work;
    if (!save.Ok() || !work.Ok() || !MakeSave(look, save.Path()))
        return state.SkipWithError("no save to start from");
    const fs::path data = work.Path() / "data";
    ChildRun last;
    double cpu = 0, server = 0;
    for (auto _ : state) {
        CopyDataDir(save.Path(), data);
        ChildOptions o;
        o.args = {"--skip-intro", "--data-dir", data.string()};
        if (!renderer.empty()) o.args.insert(o.args.end(), {"--renderer", renderer});
        o.mark = Mark::Time;
        o.settleSeconds = SETTLE;
        o.playSeconds = PLAY;
        o.alsoTimed = Server().Pid();
        last = RunGame(o);
        if (!last.ok) return state.SkipWithError("the game did not run");
        state.SetIterationTime(PLAY);
        cpu += last.playCpuSeconds / PLAY;
        server += last.alsoPlayCpuSeconds / PLAY;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["cpuPercent"] = 100 * cpu / n;
    state.counters["xServerCpuPercent"] = 100 * server / n;
    state.counters["rssMB"] = static_cast<double>(last.rssKb) / 1024;
    state.counters["peakRssMB"] = static_cast<double>(last.peakRssKb) / 1024;
    state.counters["threads"] = last.threads;
}

void Register() {
    // "": the renderer the game picks by itself (software here: Xvfb's
    // OpenGL is Mesa's llvmpipe).
    const std::pair<const char*, std::string> renderers[] = {
        {"Picked", ""}, {"Software", "software"}, {"OpenGL", "opengl"}, {"OpenGLES2", "opengles2"}};
    const std::pair<const char*, Look> looks[] = {
        {"Still", Look::Still}, {"Hand", Look::Hand}, {"Firing", Look::Firing}, {"CoinRain", Look::CoinRain}};
    for (const auto& [rname, renderer] : renderers)
        for (const auto& [lname, look] : looks)
            benchmark::RegisterBenchmark(
                (std::string("BM_Window/") + rname + "/" + lname).c_str(),
                [look = look, renderer = renderer](benchmark::State& s) { State(s, look, renderer); })
                ->UseManualTime()
                ->Unit(benchmark::kSecond)
                ->Iterations(1);
}
const int registered = (Register(), 0);

// ---- Half an hour in the window ---------------------------------------------

const char* const PANELS[][3] = {
    {"@shop", "@shop.buy:3", "@shop.close"},
    {"@career", "@career.tab:1", "@career.close"},
    {"@speed", "@speed.buy", "@speed.close"},
    {"@wheel", "@wheel.spin", "@wheel.close"},
    {"@ruby", "", "@ruby.close"},
    {"@settings", "", "@pause.no"},
    {"@helicopter", "", "@helicopter-offer.close"},
    {"@socket:4", "", "@unlock.close"},
};

bool TapName(App& app, const std::string& name) {
    return !name.empty() && app.Tap({name.substr(1), {}});
}

// One round of a player's habits: whatever is offered is claimed, every
// panel is opened, used once where it costs rubies, and closed; the board
// is topped up and merged.
void PlayARound(Game& game) {
    App& app = game.GetApp();
    KeepItBusy(game.Home());
    for (const auto& panel : PANELS) {
        if (!TapName(app, panel[0])) continue;
        app.Advance(0.5);
        if (TapName(app, panel[1])) app.Advance(0.5);
        TapName(app, panel[2]);
        app.Advance(0.3);
        KeepItBusy(game.Home());
    }
    for (int i = 0; i < 3; ++i) {
        TapName(app, "@buy");
        app.Advance(0.2);
    }
    for (int c = 0; c + 1 < FULL_BOARD_CELLS; c += 2)
        app.Drag({"cell:" + std::to_string(c), {}}, {"cell:" + std::to_string(c + 1), {}});
    app.Advance(10);
}

void BM_WindowSession(benchmark::State& state) {
    QuietLog quiet;
    if (!UseServer(state)) return;
    // BL_SESSION_MINUTES: a shorter session, to look at with a memory profiler.
    const char* minutes = std::getenv("BL_SESSION_MINUTES");
    const double SESSION = 60 * (minutes ? std::atof(minutes) : 30);
    TempDir dir;
    if (!dir.Ok() || !MakeLongPlayedGame(dir.Path(), Recently())) return state.SkipWithError("no save");
    {
        // Walls these guns break every few minutes, so the session sees many.
        Game game(dir.Path(), true, Recently());
        if (!game.Ok()) return state.SkipWithError("no save");
        Utils::SetWallLevel(8);
    }
    for (auto _ : state) {
        Game game(dir.Path(), false, Recently());
        if (!game.Ok()) return state.SkipWithError("the window did not open");
        MakeBusy(game);
        PlayARound(game);
        const long start = RssKb(getpid());
        long most = start;
        const int walls = Utils::GetWallLevel();
        std::vector<std::string> samples;
        while (game.GetApp().CurrentScene().Time() < SESSION) {
            PlayARound(game);
            most = std::max(most, RssKb(getpid()));
            if (samples.size() < game.GetApp().CurrentScene().Time() / 60)
                samples.push_back(std::to_string(RssKb(getpid()) / 1024));
        }
        std::fprintf(stderr, "resident MB each game minute: %s\n",
                     fmt::format("{}", fmt::join(samples, " ")).c_str());
        const long end = RssKb(getpid());
        state.counters["startRssMB"] = static_cast<double>(start) / 1024;
        state.counters["endRssMB"] = static_cast<double>(end) / 1024;
        state.counters["growthMB"] = static_cast<double>(end - start) / 1024;
        state.counters["mostRssMB"] = static_cast<double>(most) / 1024;
        state.counters["walls"] = Utils::GetWallLevel() - walls;
        state.counters["threads"] = ThreadCount(getpid());
    }
}
BENCHMARK(BM_WindowSession)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
