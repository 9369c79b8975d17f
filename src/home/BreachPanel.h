#pragma once
// The breach panel: what a breach would reset, what it keeps and what it
// gains, with the button that makes it. It is offered once the last wall of
// the content has fallen (the home screen's breach button opens it).
#include <nlohmann/json_fwd.hpp>

#include "shell/HomePanel.h"

namespace platform {
class Label;
}

class BreachPanel : public HomePanel {
  public:
    BreachPanel();

    platform::Label* gainTxt = nullptr;
    platform::Label* bonusTxt = nullptr;

    // Fills the panel with what a breach now would gain.
    void ShowDialog();
    void BreachClick();

    nlohmann::json Describe() const;

  protected:
    void Build() override;
    void OnBackKey() override;
};
