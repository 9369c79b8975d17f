// The content loader: the JSON reader under assets/content and the loaders
// built on it (game configuration, weapon levels, walls, ads, the wheel). A
// wrong file must stop the start with ContentFile::Error (one line naming the
// file), never with any other exception or a crash, and what a loader accepts
// must keep the promises its header makes.
#include <stdlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "boosters/WheelOfFortune.h"
#include "firing/Wall.h"
#include "platform/Clock.h"
#include "platform/ContentFile.h"
#include "platform/Scene.h"
#include "platform/WebGet.h"
#include "shell/AdController.h"
#include "store/Breach.h"
#include "store/GameConfig.h"
#include "store/WeaponTemplate.h"

using platform::ContentFile;

namespace {

// Parse receives this name for text that never was a file, and the errors raised from that text
// must begin with it.
constexpr const char* NAME = "fuzz.json";

// An accepted message looks like "fuzz.json: ..." and has no line break.
void RequireNamed(const ContentFile::Error& error, std::string_view name) {
    const std::string_view message = error.what();
    // The order matters: if the message is shorter than the name, the first comparison fails and
    // the second substr, which would throw past the end, is not reached.
    FUZZ_REQUIRE(message.substr(0, name.size()) == name && message.substr(name.size(), 2) == ": ");
    FUZZ_REQUIRE(message.find('\n') == std::string_view::npos);
}

// Calls every getter on every node (within a budget, so deep or wide input
// stays quick): each either answers or fails with a named error.
void Walk(const ContentFile::Node& node, int depth, int& budget) {
    // The budget is one counter shared by the whole walk through the reference, and each visited
    // node costs 1. The depth limit separately bounds the recursion.
    if (--budget < 0 || depth > 64) return;
    // Catches the named error only; any other exception leaves the target and is recorded as a
    // crash.
    auto attempt = [](auto&& read) {
        try {
            read();
        } catch (const ContentFile::Error& e) {
            RequireNamed(e, NAME);
        }
    };
    auto finite = [](float value) { FUZZ_REQUIRE(std::isfinite(value)); };
    attempt([&] { static_cast<void>(node.AsInt()); });
    attempt([&] { finite(node.AsFloat()); });
    attempt([&] { static_cast<void>(node.AsString()); });
    attempt([&] { static_cast<void>(node.AsBool()); });
    attempt([&] { static_cast<void>(node.Size()); });
    attempt([&] { node.Fail("", "is only a test"); });

    const auto& json = node.Json();
    if (json.is_object()) {
        // Asks for a field that is normally absent, to reach the error for a missing one.
        attempt([&] { static_cast<void>(node.Int("no such field")); });
        for (const auto& item : json.items()) {
            if (budget < 0) return;
            const std::string& field = item.key();
            FUZZ_REQUIRE(node.Has(field));
            attempt([&] { static_cast<void>(node.Bytes(field)); });
            if (item.value().is_object()) {
                Walk(node.Object(field), depth + 1, budget);
            } else if (item.value().is_array()) {
                Walk(node.Array(field), depth + 1, budget);
            } else {
                // A plain value is asked for as every type, including object and array, so the
                // wrong-type errors are reached along with the matching getter.
                attempt([&] { static_cast<void>(node.Int(field)); });
                attempt([&] { finite(node.Float(field)); });
                attempt([&] { static_cast<void>(node.String(field)); });
                attempt([&] { static_cast<void>(node.Bool(field)); });
                attempt([&] { static_cast<void>(node.Object(field)); });
                attempt([&] { static_cast<void>(node.Array(field)); });
            }
        }
    } else if (json.is_array()) {
        for (size_t i = 0; i < json.size() && budget >= 0; ++i) Walk(node.At(i), depth + 1, budget);
        // An index equal to the size is the first one past the end.
        attempt([&] { static_cast<void>(node.At(json.size())); });
    }
}

// The walls and ads loaders read only from a file; an input that has their
// sections at all goes through one, in a folder removed when the process ends.
std::filesystem::path FileWith(std::string_view text, const char* name) {
    // Created on the first call and reused for all later inputs, so a run does not make a folder
    // per input.
    static const FuzzFolder folder("content");
    const auto file = folder.path / name;
    // Binary mode keeps the bytes as they came, trunc drops the previous input's text, and the
    // unnamed stream is closed before the path is returned to a loader.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    return file;
}

// The wheel reads its wedges into a panel that lives on a scene.
struct WheelStage {
    // The member order is the construction order: the scene needs the clock and the wheel needs
    // the scene.
    platform::GameClock clock;
    platform::Scene scene{clock};
    WheelOfFortune* wheel = scene.CreateUi<WheelOfFortune>(nullptr);
};

void LoadFiles(std::string_view text, const ContentFile& content) {
    if (content.Root().Has("walls")) {
        const auto file = FileWith(text, "walls.json");
        try {
            for (const Wall& wall : Wall::LoadAll(file)) {
                FUZZ_REQUIRE(std::isfinite(wall.health) && wall.health > 0);
            }
        } catch (const ContentFile::Error& e) {
            // Errors from here name the file's path instead of NAME, so they must be caught here:
            // the outer handler would compare them with NAME and abort.
            RequireNamed(e, file.string());
        }
    }
    if (content.Root().Has("standIn")) {
        const auto file = FileWith(text, "ads.json");
        try {
            const auto standIn = AdController::Settings::Load(file).standIn;
            // Comparisons with NaN are false, so a NaN fails these checks too, without a call to
            // isfinite.
            FUZZ_REQUIRE(standIn.loadSeconds >= 0 && standIn.videoSeconds >= 0 && standIn.retrySeconds >= 0);
            FUZZ_REQUIRE(standIn.failureRate >= 0 && standIn.failureRate <= 1);
        } catch (const ContentFile::Error& e) {
            RequireNamed(e, file.string());
        }
    }
}

void LoadWheel(const ContentFile& content) {
    if (!content.Root().Has("wedges")) return;
    // One stage serves all inputs, so Configure also runs on a wheel that earlier inputs have
    // already filled.
    static WheelStage stage;
    try {
        stage.wheel->Configure(content);
        const WheelOfFortune& wheel = *stage.wheel;
        FUZZ_REQUIRE(wheel.wheelWedges.size() == static_cast<size_t>(WheelOfFortune::WEDGE_COUNT));
        // The upper end must lie strictly above the lower one; an empty range is refused.
        FUZZ_REQUIRE(wheel.rotationRange.x >= 0 && wheel.rotationRange.y > wheel.rotationRange.x);
        FUZZ_REQUIRE(std::isfinite(wheel.rotationDuration) && wheel.rotationDuration > 0);
        for (const WheelWedge& wedge : wheel.wheelWedges) FUZZ_REQUIRE(wedge.quantity >= 0);
    } catch (const ContentFile::Error& e) {
        RequireNamed(e, NAME);
    }
    // Runs after a refused configuration as well as an accepted one, since the stage lives on to
    // the next input.
    stage.scene.Tick(1.f / 60.f);  // lets the old wedge marks go
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const ContentFile content = ContentFile::Parse(text, NAME);
        FUZZ_REQUIRE(content.Root().Json().is_object());

        // Caps the walk at 2000 nodes for one input.
        int budget = 2000;
        Walk(content.Root(), 0, budget);

        // Each loader has its own try, so a text refused by one still reaches the others: content
        // with weapon levels alone can fail here and be accepted below.
        try {
            const GameConfig config = GameConfig::FromContent(content);
            FUZZ_REQUIRE(config.remoteTextUrl.empty() || platform::WebGet::IsHttps(config.remoteTextUrl));
        } catch (const ContentFile::Error& e) {
            RequireNamed(e, NAME);
        }

        try {
            const auto levels = WeaponTemplate::FromContent(content);
            FUZZ_REQUIRE(!levels.empty());
            for (size_t i = 0; i < levels.size(); ++i) {
                const WeaponTemplate& t = levels[i];
                // Levels count from 1 without gaps: index 0 holds level 1, index 1 level 2.
                FUZZ_REQUIRE(t.level == static_cast<int>(i) + 1);
                FUZZ_REQUIRE(std::isfinite(t.speed) && t.speed > 0);
                FUZZ_REQUIRE(t.maxDurability > 0);
                FUZZ_REQUIRE(std::isfinite(t.damage) && t.damage >= 0);
                FUZZ_REQUIRE(std::isfinite(t.earnings) && t.earnings >= 0);
                // Zero is an allowed price; anything else must be finite and positive, which rules
                // out negative numbers, NaN and infinity.
                FUZZ_REQUIRE(t.price == 0 || (std::isfinite(t.price) && t.price > 0));
            }
        } catch (const ContentFile::Error& e) {
            RequireNamed(e, NAME);
        }

        try {
            const BreachRules rules = BreachRules::FromContent(content);
            FUZZ_REQUIRE(rules.medalsPerWall >= 0 && rules.bonusMedalsPerWall >= 0 &&
                         rules.bonusWallsFrom >= 0);
            FUZZ_REQUIRE(rules.percentPerMedal >= 0 && rules.percentPerMedal <= 100);
        } catch (const ContentFile::Error& e) {
            RequireNamed(e, NAME);
        }

        LoadFiles(text, content);
        LoadWheel(content);
    } catch (const ContentFile::Error& e) {
        RequireNamed(e, NAME);
    }
    // A refused text returns 0 too: for libFuzzer that is an ordinary run whose input may join the
    // corpus.
    return 0;
}
