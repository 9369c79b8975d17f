#pragma once
// The career dialog: the player's statistics on its first page; on the second
// the exchange of coins into speed points and the socket levels those points
// buy (each level raises what every shot pays).
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "shell/HomePanel.h"

class TabBehaviour;
class StatsInfo;
class ExchangeSpeedDialog;
class SocketItem;
class TrimNumberText;

class CareerDialog : public HomePanel {
  public:
    CareerDialog();

    StatsInfo* statsInfo = nullptr;
    TabBehaviour* tab = nullptr;
    ExchangeSpeedDialog* exchange = nullptr;
    std::vector<SocketItem*> socketItems;
    TrimNumberText* speedBalanceTxt = nullptr;

    void ShowDialog();
    // The socket rows and the speed-point balance, for the stored values.
    void RefreshUpgrades();

    void OnEnable() override;
    void OnDisable() override;

    nlohmann::json Describe() const;

  protected:
    void Build() override;
    void OnBackKey() override;
};
