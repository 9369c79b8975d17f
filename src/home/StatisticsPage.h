#pragma once
// The statistics page: the player's counters, one row each, and the time
// each tenth wall took. Numbers are written in the player's notation.
#include <string>
#include <utility>
#include <vector>

#include "platform/Handle.h"
#include "shell/HomePanel.h"

namespace platform {
class Label;
}
class Statistics;
class TrimNumberText;

class StatisticsPage : public HomePanel {
  public:
    static constexpr const char* NAME = "stats";
    static constexpr int WALL_ROWS = 8;  // the latest tenth walls shown

    StatisticsPage();

    // The counters' keeper, for the time played up to this second.
    platform::Handle<Statistics> statistics;

    // "1h 05m", "12m 30s", "45s".
    static std::string Duration(double seconds);

    void OnEnable() override;
    void Update(float dt) override;

  protected:
    void Build() override;
    void OnBackKey() override;

  private:
    void Fill();
    std::pair<platform::Label*, TrimNumberText*> AddRow(const std::string& name, const std::string& caption,
                                                        float y);
    std::vector<TrimNumberText*> values_;
    std::vector<platform::Label*> wallNames_;
    std::vector<TrimNumberText*> wallValues_;
    double sinceFill_ = 0;
};
