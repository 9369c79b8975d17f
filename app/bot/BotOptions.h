#pragma once
// How the bot is asked to play (--bot and its options), and the one way it
// reads and writes lengths of time ("90s", "30m", "5h", "1h30m"), so the
// command line, the progress lines and the report agree.
#include <optional>
#include <string>

struct BotOptions {
    double playSeconds = 30 * 60;  // game time to play, summed over every session
    bool watchVideos = false;      // take the video offers (the stand-in completes them)
    bool breaks = false;           // leave the game now and then, for offline earnings
    double breakEvery = 30 * 60;   // game time played between two breaks
    double breakAway = 60 * 60;    // wall-clock time away per break
    // Left alone, game running, for this long every IDLE_EVERY of play from
    // the first IDLE_EVERY on (0: never), then a look at the firing line.
    double idleFor = 0;
    static constexpr double IDLE_EVERY = 30 * 60;
    std::string outDir;  // where the report, the samples and the curve go
    unsigned seed = 1;   // the bot's own reaction times
    // Farm the trash: sell every weapon merged above the buy button once the
    // firing line is full (--policy exploit), to compare with ordinary play.
    bool exploit = false;

    // Seconds from "90", "90s", "30m", "5h", "1h30m" or "2.5h"; nothing for a
    // text that is none of these or not above zero.
    static std::optional<double> ParseDuration(const std::string& text);
    // "EVERY/AWAY" (for example "30m/1h") into breakEvery and breakAway.
    bool ParseBreaks(const std::string& text);
    // "1:05:09" for hours, "5:09" below an hour.
    static std::string FormatDuration(double seconds);
};
