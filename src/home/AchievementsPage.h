#pragma once
// The achievements page: every achievement with its condition and reward,
// and for those reached the time played when they were, a page of rows at a
// time.
#include <vector>

#include "platform/Handle.h"
#include "shell/HomePanel.h"

namespace platform {
class Label;
}
class Achievements;

class AchievementsPage : public HomePanel {
  public:
    static constexpr const char* NAME = "achievements";
    static constexpr int ROWS = 9;

    AchievementsPage();

    platform::Handle<Achievements> achievements;

    int Page() const { return page_; }
    int PageCount() const;
    void TurnPage(int step);

    void OnEnable() override;

  protected:
    void Build() override;
    void OnBackKey() override;

  private:
    void Fill();
    struct Row {
        platform::Label* name;
        platform::Label* condition;
        platform::Label* state;
    };
    std::vector<Row> rows_;
    platform::Label* summary_ = nullptr;
    platform::Label* pageText_ = nullptr;
    int page_ = 0;
};
