// Start-up and memory of the whole program, on the save of a long-played
// game: 60 stored keys, a full board of 12 cells and five socketed weapons to
// restore (bench/BenchGame.h).
//
// Start-up is timed from the spawn of the game process to its first frame of
// the home scene. Headless: a script steps one frame and then writes to a
// pipe, whose first byte is the mark. Window: a player's run (real clocks,
// --skip-intro, every frame drawn) under SDL's offscreen video driver with
// its software renderer; the driver writes each picture it is given to a file,
// and the first file's creation is the mark.
//
// The resident set is the child's peak (VmHWM) after a stretch of play: ten
// minutes of game time headless, ten seconds of the window.
//
// The in-process rows split off what the process adds (loading the
// libraries): the App's Start and its first frame alone.
#include <stdlib.h>

#include "BenchGame.h"

namespace {

using namespace bench;

// SDL's software renderer into the offscreen window's plain memory: every
// pixel drawn by the CPU, as on a machine with no GPU. (Where Mesa is
// installed, SDL's default under the offscreen driver is OpenGL through
// Mesa's software rasteriser, whose start alone takes about 110 ms here.)
const std::vector<std::string> OFFSCREEN = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                            "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"};

class LongPlayedSave {
  public:
    LongPlayedSave() { ok_ = save_.Ok() && MakeLongPlayedGame(save_.Path()); }
    bool Ok() const { return ok_; }
    const fs::path& Path() const { return save_.Path(); }

  private:
    TempDir save_;
    bool ok_ = false;
};

// A scripted headless run: fake clocks from the fixture's date.
ChildOptions Headless(const fs::path& data, const fs::path& script) {
    ChildOptions o;
    o.args = {"--headless",    "--data-dir",   data.string(), "--script",
              script.string(), "--start-time", "1798027200"};
    o.mark = Mark::Pipe;
    return o;
}

// A player's run of the window.
ChildOptions Window(const fs::path& data, Mark mark, double playSeconds) {
    ChildOptions o;
    o.args = {"--skip-intro", "--data-dir", data.string()};
    o.env = OFFSCREEN;
    o.mark = mark;
    o.playSeconds = playSeconds;
    return o;
}

void ProcessToFirstFrame(benchmark::State& state, bool headless) {
    QuietLog quiet;
    LongPlayedSave save;
    TempDir work;
    if (!save.Ok() || !work.Ok()) return state.SkipWithError("no long-played save");
    const fs::path script = work.Path() / "first-frame.txt";
    const fs::path data = work.Path() / "data";
    WriteFile(script, "wait 0.01\ndump /dev/fd/3\n");
    double total = 0;
    long rss = 0;
    for (auto _ : state) {
        CopyDataDir(save.Path(), data);
        const ChildRun run = RunGame(headless ? Headless(data, script) : Window(data, Mark::FirstPicture, 0));
        if (!run.ok || run.exitCode != 0)
            return state.SkipWithError("the game did not run to its first frame");
        state.SetIterationTime(run.toMarkSeconds);
        total += run.totalSeconds;
        rss = std::max(rss, run.peakRssKb);
    }
    state.counters["wholeRunMs"] = 1e3 * total / static_cast<double>(state.iterations());
    state.counters["peakRssMB"] = static_cast<double>(rss) / 1024.0;
}

void BM_ProcessToFirstFrameHeadless(benchmark::State& state) {
    ProcessToFirstFrame(state, true);
}
BENCHMARK(BM_ProcessToFirstFrameHeadless)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

void BM_ProcessToFirstFrameWindow(benchmark::State& state) {
    ProcessToFirstFrame(state, false);
}
BENCHMARK(BM_ProcessToFirstFrameWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

// The App alone: Start (store, backend, content, the scene built and its
// board restored) and the first frame, drawn for the window, in a process
// that has every library loaded already.
void InProcess(benchmark::State& state, bool headless) {
    QuietLog quiet;
    if (!headless) {
        for (const std::string& e : OFFSCREEN) putenv(const_cast<char*>(e.c_str()));
    }
    LongPlayedSave save;
    TempDir work;
    if (!save.Ok() || !work.Ok()) return state.SkipWithError("no long-played save");
    const fs::path data = work.Path() / "data";
    for (auto _ : state) {
        state.PauseTiming();
        CopyDataDir(save.Path(), data);
        Options options = GameOptions(data, headless);
        options.startTime.reset();  // a player's run: real clocks, every frame drawn
        state.ResumeTiming();
        {
            App app(options);
            int code = 0;
            if (!app.Start(code)) return state.SkipWithError("the game did not start");
            app.Step(App::FRAME);
            state.PauseTiming();
            app.Quit();
        }
        state.ResumeTiming();
    }
}

void BM_StartAndFirstFrameHeadless(benchmark::State& state) {
    InProcess(state, true);
}
BENCHMARK(BM_StartAndFirstFrameHeadless)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

void BM_StartAndFirstFrameWindow(benchmark::State& state) {
    InProcess(state, false);
}
BENCHMARK(BM_StartAndFirstFrameWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

// The peak resident set after a stretch of play of the long-played game (its
// five sockets firing, walls falling).
void PeakMemory(benchmark::State& state, bool headless) {
    QuietLog quiet;
    LongPlayedSave save;
    TempDir work;
    if (!save.Ok() || !work.Ok()) return state.SkipWithError("no long-played save");
    const fs::path script = work.Path() / "play.txt";
    const fs::path data = work.Path() / "data";
    WriteFile(script, "wait 600\ndump /dev/fd/3\n");
    long rss = 0;
    for (auto _ : state) {
        CopyDataDir(save.Path(), data);
        const ChildRun run = RunGame(headless ? Headless(data, script) : Window(data, Mark::Time, 10));
        if (!run.ok || run.exitCode != 0) return state.SkipWithError("the game did not play");
        state.SetIterationTime(run.totalSeconds);
        rss = std::max(rss, run.peakRssKb);
    }
    state.counters["peakRssMB"] = static_cast<double>(rss) / 1024.0;
}

void BM_PeakMemoryHeadless(benchmark::State& state) {
    PeakMemory(state, true);
}
BENCHMARK(BM_PeakMemoryHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PeakMemoryWindow(benchmark::State& state) {
    PeakMemory(state, false);
}
BENCHMARK(BM_PeakMemoryWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace
