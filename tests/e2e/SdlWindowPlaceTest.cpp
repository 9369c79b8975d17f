#include <SDL2/SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "RunGame.h"
#include "common/Xvfb.h"
#include "platform/KeyValueStore.h"
#include "platform/Letterbox.h"
#include "platform/sdl/SdlBackend.h"

namespace fs = std::filesystem;

namespace {

constexpr int SCREEN_W = 1280, SCREEN_H = 800;

// What the game keeps of its window between runs, as the store holds it.
struct Kept {
    bool present = false;
    int x = 0, y = 0, width = 0, height = 0;
};

Kept KeptPlace(const fs::path& dataDir) {
    auto opened = platform::KeyValueStore::Open(dataDir);
    Kept k;
    if (!opened.store || !opened.store->HasKey("window_width")) return k;
    k = {true, opened.store->GetInt("window_x"), opened.store->GetInt("window_y"),
         opened.store->GetInt("window_width"), opened.store->GetInt("window_height")};
    return k;
}

void KeepPlace(const fs::path& dataDir, const Kept& k) {
    auto opened = platform::KeyValueStore::Open(dataDir);
    ASSERT_TRUE(opened.store) << opened.error;
    opened.store->SetInt("window_x", k.x);
    opened.store->SetInt("window_y", k.y);
    opened.store->SetInt("window_width", k.width);
    opened.store->SetInt("window_height", k.height);
    ASSERT_TRUE(opened.store->Save());
}

// The game as a player starts it, at the test's X server, until the session
// ends (SIGTERM, as when the desktop closes); returns its exit code.
int PlayUntilShown(const std::string& display, const fs::path& dataDir) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("WAYLAND_DISPLAY");
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(BL_BINARY, BL_BINARY, "--skip-intro", "--data-dir", dataDir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // The first session starts once the window is up and the scene built. On
    // a loaded machine that once took over a minute: the wait is generous,
    // since it ends as soon as the session starts.
    const fs::path log = dataDir / "analytics.jsonl";
    for (int i = 0; i < 3600; ++i) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("Session Start") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class WindowPlaceTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(x_.Running()) << "Xvfb did not start"; }
    Xvfb x_{SCREEN_W, SCREEN_H};
    TempDir dir_;
};

}  // namespace

// A run that nobody watched (scripted, headless, drawn into memory) leaves no
// window place behind for the player's next real window.
TEST_F(WindowPlaceTest, OnlyARealWindowIsRemembered) {
    const std::string script = dir_.Write("play.txt", "wait 1\n");
    const struct {
        const char* what;
        std::string args, env;
    } runs[] = {
        {"a screenshot in memory", "--screenshot " + dir_.File("a.png"), "SDL_VIDEODRIVER=offscreen"},
        {"a screenshot in a real window", "--screenshot " + dir_.File("b.png"),
         "DISPLAY=" + x_.Display() + " SDL_VIDEODRIVER=x11"},
        {"a script in a real window", "--script " + script,
         "DISPLAY=" + x_.Display() + " SDL_VIDEODRIVER=x11"},
        {"a headless script", "--headless --script " + script, ""},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        const fs::path data = dir_.path / r.what;
        const GameRun run =
            RunGame(r.args + " --data-dir '" + data.string() + "'", "SDL_AUDIODRIVER=dummy " + r.env);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_FALSE(KeptPlace(data).present);
    }
    const fs::path data = dir_.path / "player";
    ASSERT_EQ(PlayUntilShown(x_.Display(), data), 0);
    const Kept kept = KeptPlace(data);
    EXPECT_TRUE(kept.present) << "a player's window is remembered";
    EXPECT_EQ(kept.width, 540);
    EXPECT_EQ(kept.height, SCREEN_H) << "the first window fits the screen";
}

// Wherever the last window stood (a screen since unplugged, dragged half off,
// larger than this screen, smaller than the game allows), the next one opens
// wholly on this screen, at least as large as the smallest supported window.
TEST_F(WindowPlaceTest, ARestoredWindowComesBackWhollyOnTheScreen) {
    const struct {
        const char* what;
        Kept stored;
        Kept expected;
    } cases[] = {
        {"on screen: kept as it was", {true, 100, 50, 540, 700}, {true, 100, 50, 540, 700}},
        {"above the top edge", {true, 300, -96, 540, 700}, {true, 300, 0, 540, 700}},
        {"on a screen to the left that is gone", {true, -2000, 40, 540, 700}, {true, 0, 40, 540, 700}},
        {"past the bottom right",
         {true, 1100, 700, 540, 700},
         {true, SCREEN_W - 540, SCREEN_H - 700, 540, 700}},
        {"taller than the screen", {true, 10, 10, 600, 1200}, {true, 10, 0, 600, SCREEN_H}},
        {"smaller than allowed",
         {true, 20, 20, 320, 480},
         {true, 20, 20, platform::MIN_WINDOW_WIDTH, platform::MIN_WINDOW_HEIGHT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = dir_.path / c.what;
        KeepPlace(data, c.stored);
        ASSERT_EQ(PlayUntilShown(x_.Display(), data), 0);
        const Kept kept = KeptPlace(data);
        EXPECT_EQ(kept.x, c.expected.x);
        EXPECT_EQ(kept.y, c.expected.y);
        EXPECT_EQ(kept.width, c.expected.width);
        EXPECT_EQ(kept.height, c.expected.height);
    }
}

// A player shrinking the window stops at the smallest supported size, where
// the smallest text of the game is still MIN_TEXT_PIXELS high on screen.
TEST_F(WindowPlaceTest, TheWindowShrinksNoFurtherThanReadableText) {
    setenv("DISPLAY", x_.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    platform::SdlOptions options;
    options.windowWidth = 320, options.windowHeight = 480;
    std::optional<platform::Backend> backend = platform::MakeSdlBackend(options, &error);
    ASSERT_TRUE(backend) << error;
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    for (const auto& [w, h] : {std::pair{320, 480}, {200, 1000}, {1000, 300}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SDL_SetWindowSize(window, w, h);
        backend->window->PollEvents();
        int pw = 0, ph = 0;
        SDL_GetWindowSizeInPixels(window, &pw, &ph);
        EXPECT_GE(pw, platform::MIN_WINDOW_WIDTH);
        EXPECT_GE(ph, platform::MIN_WINDOW_HEIGHT);
        const platform::Letterbox box(pw, ph);
        EXPECT_GE(platform::MIN_TEXT_SIZE * box.Scale(), platform::MIN_TEXT_PIXELS);
    }
}
