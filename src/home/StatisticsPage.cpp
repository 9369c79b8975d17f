/*
 * Shows a scrolled-down list of counters and wall times that is built once and then refreshed in
 * place. Build creates the labels row by row and keeps pointers to them; Fill later rewrites only
 * their texts, so it relies on Build having run. OnEnable fills the page as it opens, and Update
 * refills it about once a second so the time played keeps moving.
 */
#include "home/StatisticsPage.h"

#include <fmt/format.h>

#include <cmath>

#include "economy/TrimNumberText.h"
#include "home/Statistics.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "store/CPrefStore.h"

namespace {

constexpr float NAME_X = -440;
constexpr float VALUE_X = 440;
constexpr float FIRST_Y = 660;
constexpr float STEP = 82;
constexpr float TEXT = 44;

// The order here is shared by CAPTIONS and by the numbers array in Fill, both indexed by these
// values. A new row has to go into the same position in all three, before ROWS.
enum Row { Played, Walls, Merges, Bought, Sold, BestCoins, RubiesEarned, RubiesSpent, Videos, ROWS };
constexpr const char* CAPTIONS[ROWS] = {"Time played",    "Walls broken", "Merges",
                                        "Weapons bought", "Weapons sold", "Best coins per second",
                                        "Rubies earned",  "Rubies spent", "Videos watched"};

}  // namespace

StatisticsPage::StatisticsPage()
    : HomePanel(NAME,
                {static_cast<float>(platform::CANVAS_WIDTH), static_cast<float>(platform::CANVAS_HEIGHT)},
                "STATISTICS", DRAW_ORDER + 5) {}

// Rounds once, before splitting, so the parts always agree: 59.6 becomes 60 and gives "1m 00s",
// not "60s". Negative input counts as zero. From one hour on the seconds are dropped, so 3959
// gives "1h 05m".
std::string StatisticsPage::Duration(double seconds) {
    const long long whole = std::llround(std::max(0.0, seconds));
    const long long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
    if (hours > 0) return fmt::format("{}h {:02}m", hours, minutes);
    if (minutes > 0) return fmt::format("{}m {:02}s", minutes, rest);
    return fmt::format("{}s", rest);
}

std::pair<platform::Label*, TrimNumberText*> StatisticsPage::AddRow(const std::string& name,
                                                                    const std::string& caption, float y) {
    auto* label = AddLabel(card, "caption:" + name, caption, TEXT, {NAME_X, y, 0}, MutedColor());
    label->align = platform::TextAlign::Left;
    auto* value = GetScene().Create<TrimNumberText>(card, name, TEXT, platform::Color::Rgb(TextColor()),
                                                    platform::TextAlign::Right);
    value->localPosition = {VALUE_X, y, 0};
    value->bold = true;
    return {label, value};
}

void StatisticsPage::Build() {
    float y = FIRST_Y;
    for (int i = 0; i < ROWS; ++i, y -= STEP)
        values_.push_back(AddRow("value:" + std::to_string(i), CAPTIONS[i], y).second);
    // The nine rows start at 660 and leave y at -78; the extra half step puts the title at -119
    // and the first wall row at -201.
    y -= STEP / 2;
    AddLabel(card, "walls-title", "<b>Time to each tenth wall</b>", TEXT, {0, y, 0}, AccentColor());
    y -= STEP;
    for (int i = 0; i < WALL_ROWS; ++i, y -= STEP) {
        auto [caption, value] = AddRow("wall:" + std::to_string(i), "", y);
        wallNames_.push_back(caption);
        wallValues_.push_back(value);
    }
    AddCloseButton([this] { OnBackKey(); });
}

void StatisticsPage::Fill() {
    const double played = statistics ? statistics->Played() : Statistics::Get(Statistics::PLAYED);
    // The first entry only holds the place of Played, which is formatted from the played variable
    // instead.
    const double numbers[ROWS] = {0,
                                  Statistics::WallsBroken(),
                                  Statistics::Get(Statistics::MERGES),
                                  Statistics::Get(Statistics::BOUGHT),
                                  Statistics::Get(Statistics::SOLD),
                                  Statistics::Get(Statistics::BEST_COINS),
                                  Statistics::Get(Statistics::RUBIES_EARNED),
                                  Statistics::Get(Statistics::RUBIES_SPENT),
                                  Statistics::Get(Statistics::VIDEOS)};
    for (int i = 0; i < ROWS; ++i) {
        values_[static_cast<size_t>(i)]->SetText(
            i == Played ? Duration(played) : CPrefStore::FloatToText(static_cast<float>(numbers[i])));
    }
    const auto walls = Statistics::TenthWalls();
    // Skips to the last WALL_ROWS entries: with 11 walls first is 3 and entries 3 to 10 appear;
    // with 8 or fewer it is 0, which also keeps the unsigned subtraction from wrapping.
    const size_t first = walls.size() > WALL_ROWS ? walls.size() - WALL_ROWS : 0;
    for (size_t row = 0; row < wallValues_.size(); ++row) {
        // Rows beyond the list are blanked, except that the first one carries a message when there
        // are no walls at all.
        const bool shown = first + row < walls.size();
        wallNames_[row]->text = shown ? "Wall " + std::to_string(walls[first + row].first)
                                      : (row == 0 ? "No tenth wall yet" : "");
        wallValues_[row]->SetText(shown ? Duration(walls[first + row].second) : "");
    }
}

void StatisticsPage::OnEnable() {
    HomePanel::OnEnable();
    Fill();
    sinceFill_ = 0;
}

void StatisticsPage::Update(float dt) {
    HomePanel::Update(dt);
    sinceFill_ += dt;
    if (sinceFill_ < 1) return;
    // Starts again from zero rather than subtracting a second, so one long frame causes a single
    // refill.
    sinceFill_ = 0;
    Fill();
}

void StatisticsPage::OnBackKey() {
    CloseSelf();
}
