#pragma once
// The progression curve of a bot run as an SVG picture any browser opens:
// wall level and highest weapon against game time on the left scale, coins
// per second on a log scale at the right. Plain SVG text, so no image library
// is needed and the picture stays sharp at any size.
#include <string>
#include <vector>

#include "bot/BotRecord.h"

class BotChart {
  public:
    static std::string Svg(const std::vector<BotRecord::Sample>& samples, const std::string& title);
};
