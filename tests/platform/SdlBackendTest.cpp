/*
 * Runs the SDL backend for real on the offscreen video driver and the dummy audio driver. Drawing
 * is checked by saving the canvas as a PNG, loading it again and probing pixels; input by pushing
 * made-up SDL events and polling the window for what the game would get; sound by asking the mixer
 * about its channels. Only one backend may exist at a time, so each is local to its test or block
 * and is gone before the next opens.
 */
#include "platform/sdl/SdlBackend.h"

// The test talks to SDL directly to read screenshots back and to feed the
// window events; the game itself never does.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Signals.h"
#include "platform/sdl/FontFinder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

const std::string HALVES_SVG =  // left half red, right half blue
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect x="0" y="0" width="50" height="100" fill="#ff0000"/>)"
    R"(<rect x="50" y="0" width="50" height="100" fill="#0000ff"/></svg>)";
// White takes on a tint at full strength, so the tint colour itself can be expected in the
// picture.
const std::string WHITE_SVG =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#fff"/></svg>)";
const std::string WIDE_SVG =  // twice as wide as high
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect width="100" height="50" fill="#f00"/></svg>)";

const Color BACKGROUND = Color::Rgb(0x202040);

// Collects log lines of level Warning and above for as long as it lives. The sink is global and
// holds a pointer to this object, so captures must not overlap or be copied, and the destructor
// has to remove the sink before lines goes away. It leaves an empty sink, not the earlier one.
class WarningCapture {
  public:
    WarningCapture() {
        Log::SetSink([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning) lines.push_back(line);
        });
    }
    ~WarningCapture() { Log::SetSink({}); }
    std::vector<std::string> lines;
};

struct Pixel {
    // Plain ints, so that differences can go below zero and the values print as numbers rather
    // than characters.
    int r, g, b, a;
    friend std::ostream& operator<<(std::ostream& o, Pixel p) {
        return o << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
    }
};

// Compares each colour channel separately and ignores alpha. The tolerance leaves room for
// rounding in blending and scaling.
bool Near(Pixel p, Pixel q, int tolerance = 12) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance;
}

// BG has to match BACKGROUND, since probes of untouched canvas compare against it.
const Pixel BG{0x20, 0x20, 0x40, 255}, RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255},
    YELLOW{255, 255, 0, 255}, WHITE{255, 255, 255, 255};

// A PNG read back with SDL_image, as RGBA bytes.
struct Image {
    int width = 0, height = 0;
    std::vector<Uint8> rgba;
    Pixel At(int x, int y) const {
        // Rows are stored top to bottom without gaps, four bytes per pixel: in an image 1080 wide,
        // (2,1) starts at byte (1080 + 2) * 4 = 4328. The caller must keep x and y inside the
        // image.
        const Uint8* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

class SdlBackendTest : public ::testing::Test {
  protected:
    // SDL reads these variables when it starts its subsystems, so they have to be in place before
    // the first backend opens. The final 1 overrides whatever the environment already holds.
    static void SetUpTestSuite() {
        // No real display or sound card is needed, nor used when there is one.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    void SetUp() override {
        // Process id and test name keep tests that run side by side out of each other's files.
        dir_ = fs::temp_directory_path() / ("breachline-sdl-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A parameterised test has a slash in its name and so asks for a nested path, which needs
        // the form that creates parents too.
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up cannot fail the
        // test.
        fs::remove_all(dir_, ec);
    }

    // Fails the test (never skips it) when no offscreen window can be made.
    static Backend Open(SdlOptions options = {}) {
        std::string error;
        std::optional<Backend> b = MakeSdlBackend(options, &error);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one. Callers therefore assert on the member they need,
        // which is empty in the Backend returned on failure.
        EXPECT_TRUE(b.has_value()) << "the SDL backend did not start: " << error;
        return b ? std::move(*b) : Backend{};
    }

    // Saves the canvas, checks the file is a PNG of canvas size and reads it back.
    Image Shot(Renderer& renderer) {
        const std::string path = (dir_ / "shot.png").string();
        Image image;
        EXPECT_TRUE(renderer.SavePng(path));
        std::ifstream in(path, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        // 24 bytes reach to the end of the size fields: 8 of signature, 4 of chunk length, 4 of
        // chunk name, then width and height with 4 each.
        EXPECT_GE(bytes.size(), 24u);
        if (bytes.size() < 24) return image;
        const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
        EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
        // PNG stores numbers with the highest byte first: 0, 0, 4, 0x38 gives 4 * 256 + 56 = 1080.
        auto be32 = [&](size_t at) {
            return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
        };
        EXPECT_EQ(be32(16), CANVAS_WIDTH);
        EXPECT_EQ(be32(20), CANVAS_HEIGHT);

        SDL_Surface* loaded = IMG_Load(path.c_str());
        EXPECT_NE(loaded, nullptr) << IMG_GetError();
        if (!loaded) return image;
        // This format fixes the order of the bytes in memory as R, G, B, A whatever the machine's
        // byte order, which is what At relies on.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        image.width = rgba->w;
        image.height = rgba->h;
        image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
        // Copied row by row, because a surface's pitch may be larger than its width times four.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&image.rgba[static_cast<size_t>(y) * rgba->w * 4],
                        static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4);
        SDL_FreeSurface(rgba);
        return image;
    }

    fs::path dir_;
};

TEST_F(SdlBackendTest, ScreenshotHoldsWhatWasDrawnAtCanvasSize) {
    Backend b = Open();
    ASSERT_TRUE(b.renderer);
    Renderer& r = *b.renderer;
    // Created after the backend has opened, so only warnings from loading and drawing are counted.
    WarningCapture warnings;
    const TextureId halves = r.LoadSvg(HALVES_SVG, 200, 200);
    const TextureId white = r.LoadSvg(WHITE_SVG, 200, 200);
    const TextureId wide = r.LoadSvg(WIDE_SVG, 100, 100);
    ASSERT_NE(halves, 0);
    ASSERT_NE(white, 0);
    ASSERT_NE(wide, 0);

    r.BeginFrame(BACKGROUND);
    r.FillRect({100, 100, 200, 200}, {1, 0, 0, 1});
    // The probe at (565,165) lies 135 off the centre both ways, about 191 away, so it is inside
    // the bounding box but outside the radius of 150.
    r.FillCircle({700, 300}, 150, {0, 1, 0, 1});
    // The corner's arc is centred on (180,1080). The probe at (103,1003) is about 109 from there,
    // beyond the radius of 80, while the two edge probes are just as close to the border but on
    // its straight parts.
    r.FillRoundedRect({100, 1000, 880, 300}, 80, {1, 1, 0, 1});
    r.DrawTexture(halves, {100, 1400, 200, 200}, 0, {});
    // The picture turns about its own centre, so it still fills y 1400 to 1600 and its halves now
    // meet at y 1500.
    r.DrawTexture(halves, {500, 1400, 200, 200}, 90, {});
    r.DrawTexture(white, {800, 1400, 200, 200}, 0, {0, 1, 0, 1});
    // A picture of 2 to 1 in a square of 100 keeps its shape: it covers y 1675 to 1725 and leaves
    // the rest transparent, so the probe at 1660 sees the background.
    r.DrawTexture(wide, {800, 1650, 100, 100}, 0, {});
    r.DrawText("Breachline", {540, 1800}, {80, true, TextAlign::Center}, {1, 1, 1, 1});
    r.EndFrame();
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(warnings.lines.empty()) << warnings.lines.front();

    const Image shot = Shot(r);
    ASSERT_EQ(shot.width, CANVAS_WIDTH);
    ASSERT_EQ(shot.height, CANVAS_HEIGHT);

    // Each probe names a point and the colour expected there; y grows downwards.
    const struct {
        const char* what;
        int x, y;
        Pixel expected;
    } probes[] = {
        {"background", 50, 50, BG},
        {"rectangle", 200, 200, RED},
        {"just outside the rectangle", 98, 200, BG},
        {"circle centre", 700, 300, GREEN},
        {"circle's bounding box corner", 565, 165, BG},
        {"rounded rectangle middle", 540, 1150, YELLOW},
        {"inside its straight top edge", 540, 1003, YELLOW},
        {"inside its straight left edge", 103, 1150, YELLOW},
        {"its cut-off corner", 103, 1003, BG},
        {"picture, left half", 150, 1500, RED},
        {"picture, right half", 250, 1500, BLUE},
        {"turned a quarter counter-clockwise: left half at the bottom", 600, 1550, RED},
        {"and right half at the top", 600, 1450, BLUE},
        {"white picture tinted green", 900, 1500, GREEN},
        {"wide picture fitted into a square, centred", 850, 1700, RED},
        {"above the wide picture: transparent", 850, 1660, BG},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(Near(shot.At(p.x, p.y), p.expected)) << p.what << ": " << shot.At(p.x, p.y);

    // Anti-aliased edges: the circle's box holds blends between green and the background.
    int blended = 0;
    for (int y = 150; y < 450; ++y)
        for (int x = 550; x < 850; ++x) {
            const Pixel p = shot.At(x, y);
            // Strictly between 62 and 225 in green: too far from both the background's 32 and full
            // green to be either one with rounding. An edge without blending would give none.
            if (p.g > BG.g + 30 && p.g < 255 - 30) ++blended;
        }
    EXPECT_GT(blended, 100);

    // The text: white pixels in its line, and only there.
    int lit = 0;
    // Text 80 high centred on y 1800 covers about 1760 to 1840, so this band holds the whole line.
    // Each match adds 1 to the count.
    for (int y = 1750; y < 1850; ++y)
        for (int x = 0; x < CANVAS_WIDTH; ++x) lit += Near(shot.At(x, y), WHITE, 40);
    EXPECT_GT(lit, 1000);
    EXPECT_FALSE(Near(shot.At(540, 1700), WHITE, 40));

    std::set<Uint32> colours;
    // Takes every 97th pixel. The width of 1080 is no multiple of 97, so the sampled columns shift
    // from row to row instead of forming stripes.
    for (int i = 0; i < shot.width * shot.height; i += 97) {
        const Pixel p = shot.At(i % shot.width, i / shot.width);
        colours.insert((p.r << 16) | (p.g << 8) | p.b);
    }
    // Background, red, green, yellow, blue and white already make six; a blank or single-coloured
    // picture would fail.
    EXPECT_GT(colours.size(), 5u);
}

TEST_F(SdlBackendTest, ScreenshotIsTheLastFrameNotTheWindow) {
    // A window of another shape still gives canvas-sized pictures without bars.
    Backend b = Open({.windowWidth = 800, .windowHeight = 600});
    ASSERT_TRUE(b.renderer);
    // Two frames in different colours, so that a picture of the earlier one would be noticed.
    b.renderer->BeginFrame({1, 0, 0, 1});
    b.renderer->EndFrame();
    b.renderer->BeginFrame({0, 0, 1, 1});
    b.renderer->EndFrame();
    const Image shot = Shot(*b.renderer);
    ASSERT_EQ(shot.width, CANVAS_WIDTH);
    // The corners are where bars would show if the wide window had been captured instead of the
    // canvas.
    for (auto [x, y] : {std::pair{0, 0}, {CANVAS_WIDTH - 1, CANVAS_HEIGHT - 1}, {540, 960}})
        EXPECT_TRUE(Near(shot.At(x, y), BLUE)) << x << "," << y << " " << shot.At(x, y);
    // A file that cannot be written is reported through the return value.
    EXPECT_FALSE(b.renderer->SavePng((dir_ / "no-such-dir" / "shot.png").string()));
}

TEST_F(SdlBackendTest, MeasuredTextIsWhereDrawnTextLands) {
    Backend b = Open();
    ASSERT_TRUE(b.renderer);
    Renderer& r = *b.renderer;
    const std::string text = "Wall 12";
    const TextStyle style{64, false, TextAlign::Left};
    const Vec2 size = r.MeasureText(text, style);
    EXPECT_NEAR(size.y, 64, 3);  // the size is the line height
    EXPECT_GT(size.x, 100);
    EXPECT_GT(r.MeasureText(text, {64, true}).x, size.x);
    // Slightly less than double, since spacing where the copies meet and rounding may change the
    // sum a little.
    EXPECT_GT(r.MeasureText(text + text, style).x, 1.9f * size.x);
    EXPECT_EQ(r.MeasureText("", style).x, 0);

    // The left edge follows from the anchor: centred text starts half its width before it,
    // right-aligned text a full width before it.
    const struct {
        TextAlign align;
        float anchor;
        float left;
    } cases[] = {{TextAlign::Left, 100, 100},
                 {TextAlign::Center, 540, 540 - size.x / 2},
                 {TextAlign::Right, 1000, 1000 - size.x}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        r.BeginFrame({0, 0, 0, 1});
        // The anchor's y is the middle of the line, so text of size 64 at 500 should stay within
        // about 468 to 532.
        r.DrawText(text, {c.anchor, 500}, {64, false, c.align}, {1, 1, 1, 1});
        r.EndFrame();
        const Image shot = Shot(r);
        ASSERT_EQ(shot.width, CANVAS_WIDTH);
        // Starts inside out, so the first lit pixel sets all four bounds. With nothing lit maxX
        // stays -1, and the width check below fails.
        int minX = CANVAS_WIDTH, maxX = -1, minY = CANVAS_HEIGHT, maxY = -1;
        for (int y = 0; y < CANVAS_HEIGHT; ++y)
            for (int x = 0; x < CANVAS_WIDTH; ++x)
                if (shot.At(x, y).r > 128) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        // The ink sits inside the measured box, and fills most of its width.
        EXPECT_GE(minX, c.left - 1);
        EXPECT_LE(maxX, c.left + size.x + 1);
        // Not the full width, because glyphs leave a little empty space at either side. Without
        // this check a few stray pixels inside the box would pass.
        EXPECT_GT(maxX - minX, 0.85f * size.x);
        EXPECT_GE(minY, 500 - size.y / 2 - 1);
        EXPECT_LE(maxY, 500 + size.y / 2 + 1);
    }
}

TEST_F(SdlBackendTest, BrokenPicturesAreRefusedWithAWarning) {
    Backend b = Open();
    ASSERT_TRUE(b.renderer);
    WarningCapture warnings;
    // Text that is no picture, markup that breaks off and a width of zero: each is refused with
    // texture id 0 and one warning.
    EXPECT_EQ(b.renderer->LoadSvg("not a picture", 10, 10), 0);
    EXPECT_EQ(b.renderer->LoadSvg("<svg broken", 10, 10), 0);
    EXPECT_EQ(b.renderer->LoadSvg(WHITE_SVG, 0, 10), 0);
    EXPECT_EQ(warnings.lines.size(), 3u);
    // Drawing what failed to load draws nothing and says nothing more.
    b.renderer->BeginFrame({});
    b.renderer->DrawTexture(0, {0, 0, 10, 10}, 0, {});
    b.renderer->EndFrame();
    EXPECT_EQ(warnings.lines.size(), 3u);
}

TEST_F(SdlBackendTest, FontComesFromTheSettingThenTheVariableThenTheSystem) {
    ASSERT_TRUE(fs::exists(FontFinder::SYSTEM_REGULAR)) << "fonts-dejavu-core is part of the set-up";
    const std::string serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    const std::string text = "Breachline";
    float systemWidth = 0, serifWidth = 0;
    {
        // Every backend here has a block of its own, so it is destroyed before the next one opens.
        Backend b = Open();
        ASSERT_TRUE(b.renderer);
        systemWidth = b.renderer->MeasureText(text, {64}).x;
    }
    {
        Backend b = Open({.fontPath = serif});
        ASSERT_TRUE(b.renderer);
        serifWidth = b.renderer->MeasureText(text, {64}).x;
    }
    EXPECT_GT(systemWidth, 0);
    // The widths tell which font was loaded, so the two fonts must measure differently for the
    // later checks to mean anything.
    EXPECT_NE(serifWidth, systemWidth);  // the setting was used
    {
        setenv(FontFinder::ENVIRONMENT_VARIABLE, serif.c_str(), 1);
        Backend b = Open();
        // The variable is needed only while the backend opens. It is removed before the assertion,
        // which could leave the test early and let the setting leak into later tests.
        unsetenv(FontFinder::ENVIRONMENT_VARIABLE);
        ASSERT_TRUE(b.renderer);
        EXPECT_EQ(b.renderer->MeasureText(text, {64}).x, serifWidth);
    }
    {
        // A setting that points nowhere is warned about, and the system's font serves.
        WarningCapture warnings;
        Backend b = Open({.fontPath = (dir_ / "missing.ttf").string()});
        ASSERT_TRUE(b.renderer);
        ASSERT_EQ(warnings.lines.size(), 1u);
        EXPECT_NE(warnings.lines[0].find("missing.ttf"), std::string::npos);
        EXPECT_EQ(b.renderer->MeasureText(text, {64}).x, systemWidth);
    }
}

TEST_F(SdlBackendTest, FontFinderListsCandidatesBestFirst) {
    // The names mix directories, a bold face, a wrong extension and an upper-case one. The content
    // is a single letter, so the listing can only go by name.
    for (const char* f : {"b/Zeta.ttf", "a/Alpha-Bold.ttf", "a/Alpha.ttf", "a/notes.txt", "c/Gamma.TTF"}) {
        fs::create_directories((dir_ / f).parent_path());
        std::ofstream(dir_ / f) << "x";
    }
    const std::string a = (dir_ / "a/Alpha.ttf").string(), bold = (dir_ / "a/Alpha-Bold.ttf").string(),
                      z = (dir_ / "b/Zeta.ttf").string(), g = (dir_ / "c/Gamma.TTF").string();
    // Regular faces come in path order and the bold one after all of them, although it shares a
    // directory with the first. The text file is left out and the upper-case extension accepted.
    EXPECT_EQ(FontFinder::TrueTypeFilesUnder(dir_.string()), (std::vector<std::string>{a, z, g, bold}));
    EXPECT_TRUE(FontFinder::TrueTypeFilesUnder((dir_ / "none").string()).empty());

    // The order of preference is option, variable, system font, then the files found; the system
    // font counts only when it is installed.
    std::vector<std::string> expected = {"/set/by-option.ttf", "/set/by-variable.ttf"};
    if (fs::exists(FontFinder::SYSTEM_REGULAR)) expected.push_back(FontFinder::SYSTEM_REGULAR);
    for (const std::string& s : {a, z, g, bold}) expected.push_back(s);
    EXPECT_EQ(FontFinder::RegularCandidates("/set/by-option.ttf", "/set/by-variable.ttf", dir_.string()),
              expected);
    // The same file named twice is tried once; an unset variable adds nothing.
    EXPECT_EQ(FontFinder::RegularCandidates(a, a.c_str(), dir_.string()).front(), a);
    // With the system font installed, expected has 7 entries. Naming a twice and finding it again
    // in the directory leaves a, the system font, z, g and bold, which is 5.
    EXPECT_EQ(FontFinder::RegularCandidates(a, a.c_str(), dir_.string()).size(), expected.size() - 2);
    EXPECT_EQ(FontFinder::RegularCandidates("", nullptr, dir_.string()).size(), expected.size() - 2);

    // The bold face is looked up from the regular one's name: Alpha.ttf leads to Alpha-Bold.ttf.
    // An empty string means there is none.
    EXPECT_EQ(FontFinder::BoldFor(a), bold);
    EXPECT_EQ(FontFinder::BoldFor(z), "");
}

TEST_F(SdlBackendTest, VolumesAndMutesReachTheVoicesStillSounding) {
    Backend b = Open();
    ASSERT_TRUE(b.audio);
    Audio& audio = *b.audio;
    WarningCapture warnings;
    // Long enough to be still sounding while the volume checks run.
    std::vector<int16_t> tone(2 * SAMPLE_RATE);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
    audio.AddClip({"tone", tone});
    audio.AddClip({"theme", tone});

    audio.PlayEffect("tone", 2, 1);
    int voice = -1;
    // The game's effect channel is not the mixer's channel number, so the voice has to be searched
    // for. Passing -1 only asks for the number of channels, and the search starts at 1 because
    // channel 0 carries the music.
    for (int v = 1; v < Mix_AllocateChannels(-1); ++v)
        if (Mix_Playing(v)) voice = v;
    ASSERT_GT(voice, 0) << "the effect is not playing on the mixer";
    // A volume of -1 queries without changing anything. Full volume is MIX_MAX_VOLUME, which is
    // 128, so a factor of 0.5 should read as 64 and 0.25 as 32.
    EXPECT_EQ(Mix_Volume(voice, -1), MIX_MAX_VOLUME);
    audio.SetChannelMuted(2, true);
    EXPECT_EQ(Mix_Volume(voice, -1), 0);
    // Unmuting comes before the new volume, since a muted channel would read 0 whatever its
    // volume.
    audio.SetChannelMuted(2, false);
    audio.SetChannelVolume(2, 0.5f);
    EXPECT_EQ(Mix_Volume(voice, -1), MIX_MAX_VOLUME / 2);
    audio.SetChannelVolume(3, 0.1f);  // another source's volume leaves this one alone
    EXPECT_EQ(Mix_Volume(voice, -1), MIX_MAX_VOLUME / 2);

    // More effects at once than there are voices: the oldest make room.
    for (int i = 0; i < 100; ++i) audio.PlayEffect("tone", i % EFFECT_CHANNELS, 1);

    audio.PlayMusic("theme");
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_TRUE(Mix_Playing(0));
    audio.SetMusicVolume(0.25f);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_FALSE(Mix_Playing(0));
    // Making room for new effects is normal operation and must not be logged as a warning.
    EXPECT_TRUE(warnings.lines.empty()) << warnings.lines.front();
}

TEST_F(SdlBackendTest, AudioKeepsItsStateWithoutADevice) {
    // Both rounds expect the same answers, so code using the audio need not know whether a device
    // was opened.
    for (bool device : {true, false}) {
        SCOPED_TRACE(device);
        Backend b = Open({.audio = device});
        ASSERT_TRUE(b.audio);
        WarningCapture warnings;
        b.audio->AddClip({"theme", std::vector<int16_t>(1000)});
        b.audio->PlayMusic("theme");
        EXPECT_TRUE(b.audio->IsMusicPlaying());
        b.audio->PlayMusic("missing");  // refused with a warning; the track goes on
        EXPECT_TRUE(b.audio->IsMusicPlaying());
        // Channels count from 0, so EFFECT_CHANNELS is the first number out of range. Together
        // with the missing track this makes the two warnings.
        b.audio->PlayEffect("theme", EFFECT_CHANNELS, 1);
        EXPECT_EQ(warnings.lines.size(), 2u);
        b.audio->StopMusic();
        EXPECT_FALSE(b.audio->IsMusicPlaying());
        b.haptics->Pulse(HapticPulse::Success);  // no device here: nothing, and no crash
    }
}

// SDL keeps motion and button data in different members of one union, so the type decides which is
// filled. The last argument names the source device, which is how mouse events made from touches
// are recognised.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    }
    return e;
}

// Finger positions are fractions of the window from 0 to 1, not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch, e.tfinger.fingerId = finger, e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

// Only the scancode is filled in, so keys are recognised by their place on the keyboard. A repeat
// other than 0 marks a key that is being held.
SDL_Event Key(SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Wheel(float notches, int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The whole-number field drops the fraction, turning -2.5 into -2; the precise field keeps it,
    // and the expected amounts need it.
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.preciseY = notches;
    e.wheel.direction = direction;
    e.wheel.mouseX = x, e.wheel.mouseY = y;
    return e;
}

SDL_Event Typed(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds. The event was zeroed before, so the text
    // always ends in a zero.
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// SDL rescales touch positions by the renderer's state, and the software
// renderer (what a machine without a GPU gets) differs there; both must map
// the same, after a frame has been drawn as in the game loop.
class SdlWindowEventsTest : public SdlBackendTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SdlWindowEventsTest, WindowEventsBecomeGameInputInCanvasPixels) {
    // The driver is chosen when the renderer is created, so the variable is set around Open only
    // and other tests keep the default.
    setenv("SDL_RENDER_DRIVER", GetParam(), 1);
    Backend b = Open();  // 540 x 960: the canvas at half size, no bars
    unsetenv("SDL_RENDER_DRIVER");
    ASSERT_TRUE(b.window);
    // Also empties the queue, so that each step below sees just its own event.
    EXPECT_TRUE(b.window->PollEvents().empty());  // opening the window is no pause, resume or quit
    b.renderer->BeginFrame({});
    b.renderer->EndFrame();
    using K = InputEvent::Kind;
    // The steps form one continuous story and cannot be reordered: whether an event is reported
    // depends on the button, finger or pause state left by those before it.
    const struct {
        SDL_Event sdl;
        bool reported;
        // Mouse positions double from window to canvas, 270 to 540. Touch fractions are multiplied
        // by the canvas size, so (0.5, 0.25) becomes (540, 480). For steps that are not reported
        // this value is not looked at.
        InputEvent expected;
    } steps[] = {
        {Mouse(SDL_MOUSEMOTION, 10, 10), false, {}},  // hovering is not dragging
        {Mouse(SDL_MOUSEBUTTONDOWN, 270, 480), true, {K::PointerDown, {540, 960}}},
        {Mouse(SDL_MOUSEMOTION, 135, 240), true, {K::PointerMove, {270, 480}}},
        {Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), false, {}},
        {Mouse(SDL_MOUSEBUTTONUP, 540, 960), true, {K::PointerUp, {1080, 1920}}},
        // Mouse events made up from touches come as touches too.
        {Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), false, {}},
        {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), true, {K::PointerDown, {540, 480}}},
        {Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f), false, {}},  // a second finger is ignored
        {Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f), false, {}},
        {Finger(SDL_FINGERMOTION, 1, 0.25f, 0.5f), true, {K::PointerMove, {270, 960}}},
        {Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), false, {}},  // the finger owns the pointer
        {Finger(SDL_FINGERUP, 1, 0, 1), true, {K::PointerUp, {0, 1920}}},
        {Finger(SDL_FINGERUP, 2, 0, 0), false, {}},
        {Key(SDL_SCANCODE_ESCAPE), true, {K::Back, {}}},
        {Key(SDL_SCANCODE_ESCAPE, 1), false, {}},  // a held key is one press
        {Key(SDL_SCANCODE_AC_BACK), true, {K::Back, {}}},
        {Key(SDL_SCANCODE_F11), true, {K::ToggleFullscreen, {}}},
        {Key(SDL_SCANCODE_A), false, {}},
        // The wheel turns where the mouse is; text comes as the keyboard's
        // layout typed it, and the erase key repeats while held.
        {Wheel(1, 270, 480), true, {K::Wheel, {540, 960}, 1}},
        {Wheel(-2.5f, 10, 20), true, {K::Wheel, {20, 40}, -2.5f}},
        {Wheel(1, 0, 0, SDL_MOUSEWHEEL_FLIPPED), true, {K::Wheel, {0, 0}, -1}},
        {Wheel(0, 0, 0), false, {}},  // a sideways turn
        {Typed("7"), true, {K::Text, {}, 0, "7"}},
        {Key(SDL_SCANCODE_BACKSPACE), true, {K::Erase, {}}},
        {Key(SDL_SCANCODE_BACKSPACE, 1), true, {K::Erase, {}}},
        {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true, {K::Pause, {}}},
        {WindowEvent(SDL_WINDOWEVENT_HIDDEN), false, {}},  // still paused
        {WindowEvent(SDL_WINDOWEVENT_RESTORED), true, {K::Resume, {}}},
        {WindowEvent(SDL_WINDOWEVENT_SHOWN), false, {}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        SDL_Event e = steps[i].sdl;
        // A result of 1 means the event was queued; 0 would mean a filter dropped it.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        const auto events = b.window->PollEvents();
        ASSERT_EQ(events.size(), steps[i].reported ? 1u : 0u);
        if (!steps[i].reported) continue;
        EXPECT_EQ(events[0].kind, steps[i].expected.kind);
        EXPECT_NEAR(events[0].position.x, steps[i].expected.position.x, 0.01f);
        EXPECT_NEAR(events[0].position.y, steps[i].expected.position.y, 0.01f);
        EXPECT_FLOAT_EQ(events[0].amount, steps[i].expected.amount);
        EXPECT_EQ(events[0].text, steps[i].expected.text);
    }

    // A pause is handed over before anything queued behind it.
    SDL_Event hide = WindowEvent(SDL_WINDOWEVENT_HIDDEN), back = Key(SDL_SCANCODE_ESCAPE);
    // The steps ended with the window restored, so hiding it starts a new pause. The first poll
    // stops after it and leaves the key press for the second, which lets the game deal with the
    // pause first.
    SDL_PushEvent(&hide);
    SDL_PushEvent(&back);
    auto paused = b.window->PollEvents();
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0].kind, K::Pause);
    paused = b.window->PollEvents();
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0].kind, K::Back);

    // Closing the window sends SDL two events; the game gets one Quit.
    SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE), quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&close);
    SDL_PushEvent(&quit);
    // Both events are already queued when this single poll runs, so they have to be merged within
    // it.
    const auto events = b.window->PollEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, K::Quit);
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlWindowEventsTest, ::testing::Values("software", "opengl"));

// The backend keeps its SDL window to itself; window ids are small numbers.
SDL_Window* TheWindow() {
    // SDL returns null for an id that is not in use, so the first hit is the backend's window.
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

TEST_F(SdlBackendTest, PointerPositionsFollowTheLetterboxOfAResizedWindow) {
    Backend b = Open();
    ASSERT_TRUE(b.window);
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    // Square: the canvas is 563 x 1000 with bars of 218 on the left and 219 on the right.
    SDL_SetWindowSize(window, 1000, 1000);
    // Takes the events caused by resizing off the queue, so that each case below gets exactly its
    // two.
    b.window->PollEvents();
    // The scale is 1080 / 563 across and 1.92 down. For x 500 that gives (500 - 218) * 1080 / 563
    // = 540.96. A point in the left bar is not clamped: 100 gives -226.36.
    const struct {
        int x, y;
        Vec2 canvas;
    } cases[] = {{218, 0, {0, 0}},
                 {781, 1000, {CANVAS_WIDTH, CANVAS_HEIGHT}},
                 {500, 500, {540.96f, 960}},
                 {100, 500, {-226.36f, 960}}};
    for (const auto& c : cases) {
        // Each press gets its release, so the pointer is free again for the next case.
        SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y), up = Mouse(SDL_MOUSEBUTTONUP, c.x, c.y);
        SDL_PushEvent(&down);
        SDL_PushEvent(&up);
        const auto events = b.window->PollEvents();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_NEAR(events[0].position.x, c.canvas.x, 0.05f) << c.x << "," << c.y;
        EXPECT_NEAR(events[0].position.y, c.canvas.y, 0.05f) << c.x << "," << c.y;
    }
    // The frame still reaches the screen and the screenshot keeps canvas size.
    b.renderer->BeginFrame({0, 1, 0, 1});
    b.renderer->EndFrame();
    const Image shot = Shot(*b.renderer);
    EXPECT_EQ(shot.width, CANVAS_WIDTH);
    EXPECT_EQ(shot.height, CANVAS_HEIGHT);
}

TEST_F(SdlBackendTest, QuitSignalsAreOursNotSdls) {
    Backend b = Open();
    ASSERT_TRUE(b.window);
    b.window->PollEvents();
    // The request flag belongs to the whole process, so it is cleared before the signal, and again
    // at the end so that later tests do not see a quit.
    ClearQuitRequests();
    // The handler has finished by the time raise returns, so the flag can be read straight away.
    std::raise(SIGINT);
    // Only our handler sets this; SDL's would have pushed an SDL_QUIT instead.
    EXPECT_TRUE(QuitRequested());
    auto events = b.window->PollEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Quit);
    // One signal gives one Quit, not another on every poll.
    EXPECT_TRUE(b.window->PollEvents().empty());
    ClearQuitRequests();
}

TEST_F(SdlBackendTest, WaitingSleepsInsteadOfSpinning) {
    // Processor time is counted over all threads of the process, so the mixer's thread is kept out
    // of the measurement.
    Backend b = Open({.audio = false});
    ASSERT_TRUE(b.window);
    b.window->PollEvents();
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    for (int i = 0; i < 5; ++i) b.window->WaitFrame(0.02);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    // Five waits of 0.02 s come to 0.1 s; the bound allows for waits that end a little early.
    EXPECT_GE(wall, 0.08);
    // A loop that polled the time would use nearly as much processor time as wall time.
    EXPECT_LT(cpu, wall / 2);
}

TEST_F(SdlBackendTest, OnlyOneBackendAtATime) {
    Backend first = Open();
    ASSERT_TRUE(first.window);
    std::string error;
    // The first backend is still alive here, so the second attempt has to come back empty and give
    // its reason in error.
    EXPECT_FALSE(MakeSdlBackend({}, &error).has_value());
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform
