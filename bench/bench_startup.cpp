// Start-up and memory of the whole program. The start is timed from the
// moment the game process is spawned to its first frame of the home scene (a
// script waits one frame, then writes a byte-sized mark to a pipe), on the
// save of a long-played game: 60 stored keys, a full board and five socketed
// weapons to restore. The window runs under SDL's offscreen video driver.
// The resident set is the child's peak (getrusage) over a run of a few
// seconds of play. The in-process rows split the start from process and
// library loading: the App's Start and its first frame alone.
#include <stdlib.h>

#include "BenchGame.h"

namespace {

using namespace bench;

// One frame of play, then the mark: the dump goes down the pipe on fd 3.
constexpr const char* FIRST_FRAME_SCRIPT = "wait 0.01\ndump /dev/fd/3\n";

const std::vector<std::string> OFFSCREEN = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

class LongPlayedSave {
  public:
    LongPlayedSave() { ok_ = save_.Ok() && MakeLongPlayedGame(save_.Path()); }
    bool Ok() const { return ok_; }
    const fs::path& Path() const { return save_.Path(); }

  private:
    TempDir save_;
    bool ok_ = false;
};

std::vector<std::string> ScriptArgs(const fs::path& data, const fs::path& script, bool headless) {
    std::vector<std::string> args = {"--data-dir", data.string(), "--script", script.string(),
                                     "--start-time", "1798027200", "--skip-intro"};
    if (headless) args.push_back("--headless");
    return args;
}

void ProcessToFirstFrame(benchmark::State& state, bool headless) {
    QuietLog quiet;
    LongPlayedSave save;
    TempDir work;
    if (!save.Ok() || !work.Ok()) return state.SkipWithError("no long-played save");
    const fs::path script = work.Path() / "first-frame.txt";
    const fs::path data = work.Path() / "data";
    WriteFile(script, FIRST_FRAME_SCRIPT);
    double total = 0;
    long rss = 0;
    for (auto _ : state) {
        CopyDataDir(save.Path(), data);
        const ChildRun run = RunGame(ScriptArgs(data, script, headless), headless ? std::vector<std::string>{} : OFFSCREEN);
        if (!run.ok || run.exitCode != 0) return state.SkipWithError("the game did not run to its first frame");
        state.SetIterationTime(run.toMarkSeconds);
        total += run.totalSeconds;
        rss = std::max(rss, run.maxRssKb);
    }
    state.counters["wholeRunMs"] = 1e3 * total / static_cast<double>(state.iterations());
    state.counters["peakRssMB"] = static_cast<double>(rss) / 1024.0;
}

void BM_ProcessToFirstFrameHeadless(benchmark::State& state) { ProcessToFirstFrame(state, true); }
BENCHMARK(BM_ProcessToFirstFrameHeadless)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

void BM_ProcessToFirstFrameWindow(benchmark::State& state) { ProcessToFirstFrame(state, false); }
BENCHMARK(BM_ProcessToFirstFrameWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

// The App alone: Start (store, backend, content, the scene built and its
// board restored) and the first frame, in a process that has everything loaded.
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
        state.ResumeTiming();
        {
            App app(GameOptions(data, headless));
            int code = 0;
            if (!app.Start(code)) return state.SkipWithError("the game did not start");
            app.Step(App::FRAME);
            state.PauseTiming();
            app.Quit();
        }
        state.ResumeTiming();
    }
}

void BM_StartAndFirstFrameHeadless(benchmark::State& state) { InProcess(state, true); }
BENCHMARK(BM_StartAndFirstFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->DisplayAggregatesOnly(true);

void BM_StartAndFirstFrameWindow(benchmark::State& state) { InProcess(state, false); }
BENCHMARK(BM_StartAndFirstFrameWindow)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->DisplayAggregatesOnly(true);

// The resident set after some play: ten seconds of the busy long-played game
// (its five sockets firing), headless and in the window.
void PeakMemory(benchmark::State& state, bool headless) {
    QuietLog quiet;
    LongPlayedSave save;
    TempDir work;
    if (!save.Ok() || !work.Ok()) return state.SkipWithError("no long-played save");
    const fs::path script = work.Path() / "play.txt";
    const fs::path data = work.Path() / "data";
    WriteFile(script, "wait 10\ndump /dev/fd/3\n");
    long rss = 0;
    for (auto _ : state) {
        CopyDataDir(save.Path(), data);
        const ChildRun run = RunGame(ScriptArgs(data, script, headless), headless ? std::vector<std::string>{} : OFFSCREEN);
        if (!run.ok || run.exitCode != 0) return state.SkipWithError("the game did not play");
        state.SetIterationTime(run.totalSeconds);
        rss = std::max(rss, run.maxRssKb);
    }
    state.counters["peakRssMB"] = static_cast<double>(rss) / 1024.0;
}

void BM_PeakMemoryHeadless(benchmark::State& state) { PeakMemory(state, true); }
BENCHMARK(BM_PeakMemoryHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PeakMemoryWindow(benchmark::State& state) { PeakMemory(state, false); }
BENCHMARK(BM_PeakMemoryWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
