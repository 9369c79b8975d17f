/*
 * Shows the achievements through a fixed set of row labels that are made once and rewritten for
 * each page. Build creates the labels and buttons, while Fill writes the text whenever the panel
 * is enabled or a page is turned. Fill uses the label pointers unchecked, so Build has to run
 * before it.
 */
#include "home/AchievementsPage.h"

#include <fmt/format.h>

#include <algorithm>

#include "home/Achievements.h"
#include "home/StatisticsPage.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "shell/MyButton.h"

namespace {

constexpr float LEFT = -460;
constexpr float RIGHT = 460;
constexpr float FIRST_Y = 640;
constexpr float STEP = 140;

}  // namespace

AchievementsPage::AchievementsPage()
    : HomePanel(NAME,
                {static_cast<float>(platform::CANVAS_WIDTH), static_cast<float>(platform::CANVAS_HEIGHT)},
                "ACHIEVEMENTS", DRAW_ORDER + 5) {}

int AchievementsPage::PageCount() const {
    const int count = achievements ? static_cast<int>(achievements->list.size()) : 0;
    // Rounds up: 9 entries give (9 + 8) / 9 = 1 page and 10 give 2. An empty or unlinked list
    // still counts as one page, which keeps the upper bound in TurnPage at 0 or more.
    return std::max(1, (count + ROWS - 1) / ROWS);
}

void AchievementsPage::Build() {
    summary_ = AddLabel(card, "summary", "", 40, {0, FIRST_Y + 90, 0}, AccentColor());
    for (int i = 0; i < ROWS; ++i) {
        const float y = FIRST_Y - STEP * static_cast<float>(i);
        const std::string n = std::to_string(i);
        Row row{AddLabel(card, "name:" + n, "", 42, {LEFT, y + 22, 0}, TextColor()),
                AddLabel(card, "condition:" + n, "", 32, {LEFT, y - 26, 0}, MutedColor()),
                AddLabel(card, "state:" + n, "", 34, {RIGHT, y, 0}, AccentColor())};
        row.name->align = row.condition->align = platform::TextAlign::Left;
        row.state->align = platform::TextAlign::Right;
        rows_.push_back(row);
    }
    // One step below the last row, less 20: the ninth row sits at 640 - 1120 = -480 and the
    // buttons at 640 - 1260 - 20 = -640.
    const float bottom = FIRST_Y - STEP * ROWS - 20;
    UiButton::Look look = UiButton::Look::Of("", "", "");
    look.fill = platform::Color::Rgb(0x4a6fa5);
    look.fontSize = 40;
    look.text = "Back";
    AddButton(card, "prev", {240, 100}, look, {-330, bottom, 0}, [this] { TurnPage(-1); });
    look.text = "Next";
    AddButton(card, "next", {240, 100}, look, {330, bottom, 0}, [this] { TurnPage(1); });
    pageText_ = AddLabel(card, "page", "", 38, {0, bottom, 0}, MutedColor());
    AddCloseButton([this] { OnBackKey(); });
}

void AchievementsPage::TurnPage(int step) {
    // Turning past either end stays on that page; there is no wrap-around.
    page_ = std::clamp(page_ + step, 0, PageCount() - 1);
    Fill();
}

void AchievementsPage::Fill() {
    if (!achievements) return;
    const auto& list = achievements->list;
    summary_->text = fmt::format("{} of {} reached", achievements->ReachedCount(), list.size());
    pageText_->text = fmt::format("{} / {}", page_ + 1, PageCount());
    for (int i = 0; i < ROWS; ++i) {
        const size_t index = static_cast<size_t>(page_ * ROWS + i);
        Row& row = rows_[static_cast<size_t>(i)];
        // The last page may be short: with 10 entries, page_ 1 fills index 9 and clears the other
        // eight rows, which would otherwise keep the previous page's text.
        if (index >= list.size()) {
            row.name->text = row.condition->text = row.state->text = "";
            continue;
        }
        const Achievement& a = list[index];
        const auto at = Achievements::ReachedAt(a);
        row.name->text = (at ? "<b>" : "") + a.name + (at ? "</b>" : "");
        row.condition->text = a.condition;
        row.state->text = at ? "after " + StatisticsPage::Duration(*at) : fmt::format("+{} rubies", a.rubies);
        row.name->color.a = at ? 1.f : 0.6f;
    }
}

void AchievementsPage::OnEnable() {
    HomePanel::OnEnable();
    // page_ is not reset, so the panel reopens on the page last viewed, with its states read
    // afresh.
    Fill();
}

void AchievementsPage::OnBackKey() {
    CloseSelf();
}
