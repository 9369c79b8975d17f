/*
 * Turns a list of samples into the text of one SVG picture. A first pass over the samples finds
 * the ranges of the three scales, then small lambdas map time, level and earnings to pixels, and
 * the grid, axis labels and curves are placed through them. Pieces are appended in painting order,
 * so the curves cover the grid and the legend covers the curves. Samples must come in time order,
 * because the last one's time sets the width of the time axis.
 */
#include "bot/BotChart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "bot/BotOptions.h"

namespace {

constexpr double WIDTH = 1000, HEIGHT = 560;
constexpr double LEFT = 70, RIGHT = 90, TOP = 60, BOTTOM = 60;
// The plot itself is 840 by 440 pixels; the margins around it hold the title and the axis labels.
constexpr double PLOT_W = WIDTH - LEFT - RIGHT, PLOT_H = HEIGHT - TOP - BOTTOM;

const char* const WALL_COLOUR = "#2f6fd6";
const char* const WEAPON_COLOUR = "#e07b1f";
const char* const EARNING_COLOUR = "#2c9f45";

// Text for SVG: the few characters markup gives a meaning.
std::string Escape(const std::string& text) {
    // One pass over the input, so the ampersands written here are not escaped a second time.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A tick spacing of 1, 2 or 5 times a power of ten giving about `count` ticks.
double NiceStep(double range, int count) {
    // The range must be above zero for the logarithm. A range of 25 with 8 ticks gives raw 3.125
    // and power 1, so the answer is 5; a range of 5 gives raw 0.625 and power 0.1, so the answer
    // is 1.
    const double raw = range / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= m * power) return m * power;
    }
    return 10 * power;
}

// A time tick spacing in whole minutes or hours.
double TimeStep(double span) {
    // Takes the smallest step that cuts the span into ten parts or fewer: two hours is 12 steps of
    // ten minutes, too many, but 8 of fifteen. Past ten days the step becomes whole days, so 25
    // days are marked every 3.
    static const double STEPS[] = {60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};
    for (double s : STEPS) {
        if (span / s <= 10) return s;
    }
    return 86400 * std::ceil(span / 86400 / 10);
}

std::string Pow10Label(int exponent) {
    // The index is the power of ten itself, so the order of the entries matters; anything outside
    // the table, negative powers included, is written as an exponent.
    static const char* const SUFFIXES[] = {"1",  "10",  "100",  "1K", "10K", "100K", "1M", "10M", "100M",
                                           "1B", "10B", "100B", "1T", "10T", "100T", "1Q", "10Q", "100Q"};
    if (exponent >= 0 && exponent < static_cast<int>(std::size(SUFFIXES))) return SUFFIXES[exponent];
    return fmt::format("1e{}", exponent);
}

}  // namespace

std::string BotChart::Svg(const std::vector<BotRecord::Sample>& samples, const std::string& title) {
    // At least a minute, so x() never divides by zero, even with no samples or a single one at
    // time 0.
    const double span = samples.empty() ? 60 : std::max(60.0, samples.back().time);
    int levelMax = 5;
    double logMin = 0, logMax = 1;
    bool anyEarning = false;
    for (const auto& s : samples) {
        levelMax = std::max({levelMax, s.wallLevel, s.weaponLevel});
        if (s.earningPerSec > 0) {
            const double l = std::log10(s.earningPerSec);
            // The first positive earning replaces the starting 0 and 1, so a run that earns only
            // in the millions is not squeezed by a scale reaching down to 1. Without earnings the
            // scale stays at 1 to 10.
            logMin = anyEarning ? std::min(logMin, l) : l;
            logMax = anyEarning ? std::max(logMax, l) : l;
            anyEarning = true;
        }
    }
    // Rounded up to a multiple of five: 23 becomes 25, while 25 stays.
    levelMax = (levelMax + 4) / 5 * 5;
    const int decadeLow = static_cast<int>(std::floor(logMin));
    // At least one decade tall, or yLog would divide by zero: steady earnings of exactly 1000 give
    // 3 for both ends, widened to 3 and 4.
    const int decadeHigh = std::max(decadeLow + 1, static_cast<int>(std::ceil(logMax)));

    const auto x = [&](double t) { return LEFT + PLOT_W * t / span; };
    // SVG's y grows downwards, hence the 1 minus: level 10 of 25 lands at 60 + 440 * 0.6 = 324.
    const auto yLevel = [&](double level) { return TOP + PLOT_H * (1 - level / levelMax); };
    // Only for values above zero, which have a logarithm.
    const auto yLog = [&](double v) {
        return TOP + PLOT_H * (1 - (std::log10(v) - decadeLow) / (decadeHigh - decadeLow));
    };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"sans-serif\" font-size=\"13\">\n"
        "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        "<text x=\"{2}\" y=\"28\" font-size=\"18\" font-weight=\"bold\">{3}</text>\n",
        WIDTH, HEIGHT, LEFT, Escape(title));

    // Grid and the time axis.
    const double timeStep = TimeStep(span);
    // The small slack keeps a tick that belongs on the right edge when rounding puts it just past
    // the span.
    for (double t = 0; t <= span + 1e-6; t += timeStep) {
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2}\" stroke=\"#e4e4e4\"/>\n"
            "<text x=\"{0:.1f}\" y=\"{3}\" text-anchor=\"middle\">{4}</text>\n",
            x(t), TOP, TOP + PLOT_H, TOP + PLOT_H + 18, BotOptions::FormatDuration(t));
    }
    svg += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">game time (h:mm:ss)</text>\n",
                       LEFT + PLOT_W / 2, HEIGHT - 14);
    const double levelStep = NiceStep(levelMax, 8);
    // levelMax is at least 5, so the step is never below 1 and the cast to int loses nothing from
    // the labels.
    for (double l = 0; l <= levelMax + 1e-6; l += levelStep) {
        svg += fmt::format(
            "<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#e4e4e4\"/>\n"
            "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\">{5}</text>\n",
            LEFT, yLevel(l), LEFT + PLOT_W, LEFT - 8, yLevel(l) + 4, static_cast<int>(l));
    }
    for (int d = decadeLow; d <= decadeHigh; ++d) {
        svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" fill=\"{}\">{}</text>\n", LEFT + PLOT_W + 8,
                           yLog(std::pow(10.0, d)) + 4, EARNING_COLOUR, Pow10Label(d));
    }
    svg += fmt::format(
        "<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"none\" stroke=\"#888888\"/>\n"
        "<text transform=\"translate(22 {}) rotate(-90)\" text-anchor=\"middle\">level</text>\n"
        "<text transform=\"translate({} {}) rotate(90)\" text-anchor=\"middle\" fill=\"{}\">coins / sec "
        "(log)</text>\n",
        LEFT, TOP, PLOT_W, PLOT_H, TOP + PLOT_H / 2, WIDTH - 18, TOP + PLOT_H / 2, EARNING_COLOUR);

    // Levels move in steps; the earnings line breaks where nothing earned.
    const auto steps = [&](auto value, const char* colour) {
        // Each sample after the first adds two points: its time at the previous height, then its
        // time at its own height. Level 3 at 0s and 4 at 30s thus draws flat to 30s and then
        // straight up, not a slope through levels that never existed.
        std::string points;
        double lastY = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            const double y = yLevel(value(samples[i]));
            if (i > 0) points += fmt::format(" {:.1f},{:.1f}", x(samples[i].time), lastY);
            points += fmt::format(" {:.1f},{:.1f}", x(samples[i].time), y);
            lastY = y;
        }
        return fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2.5\" points=\"{}\"/>\n",
                           colour, points);
    };
    svg += steps([](const BotRecord::Sample& s) { return s.wallLevel; }, WALL_COLOUR);
    svg += steps([](const BotRecord::Sample& s) { return s.weaponLevel; }, WEAPON_COLOUR);
    // The points of the current unbroken stretch of earnings; flush draws them as a line of their
    // own and starts afresh.
    std::string run;
    const auto flush = [&] {
        if (!run.empty()) {
            svg += fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"1.5\" points=\"{}\"/>\n",
                               EARNING_COLOUR, run);
        }
        run.clear();
    };
    for (const auto& s : samples) {
        if (s.earningPerSec > 0) {
            run += fmt::format(" {:.1f},{:.1f}", x(s.time), yLog(s.earningPerSec));
        } else {
            flush();
        }
    }
    // The last stretch has no zero sample after it to close it, so it is drawn here.
    flush();

    // The legend, top left inside the plot.
    const struct {
        const char* name;
        const char* colour;
    } LEGEND[] = {
        {"wall level", WALL_COLOUR}, {"highest weapon", WEAPON_COLOUR}, {"coins / sec", EARNING_COLOUR}};
    double ly = TOP + 18;
    for (const auto& item : LEGEND) {
        svg += fmt::format(
            "<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"{3}\" stroke-width=\"3\"/>"
            "<text x=\"{4}\" y=\"{5}\">{6}</text>\n",
            LEFT + 12, ly, LEFT + 36, item.colour, LEFT + 42, ly + 4, item.name);
        ly += 18;
    }
    svg += "</svg>\n";
    return svg;
}
