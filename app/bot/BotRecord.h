#pragma once
// What the bot writes down as it plays: a sample of the player's progress
// every so often, the moment each wall fell, the longest stretch with nothing
// worth doing, and from these the closing table, the samples file and the
// machine-readable summary the regression test reads.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class BotRecord {
  public:
    struct Sample {
        double time = 0;  // game time played, over every session
        int wallLevel = 0;
        int weaponLevel = 0;  // the highest weapon level reached
        double earningPerSec = 0;
        double damagePerSec = 0;
        double coins = 0;
        double rubies = 0;
        // Coins earned while playing, over every session (time away's pay
        // left out), and the breaches made before the sample.
        double earned = 0;
        // Of those, what the trash and dismantling paid back: the player's
        // own coins returning, which the hourly measure leaves out.
        double refunds = 0;
        int run = 0;
        bool boost = false;
        int firing = 0;  // guns firing
    };
    // The worst fall of an hour's earnings from the hour before, within one
    // run (a breach starts again from nothing): 0.25 is a quarter less.
    struct HourlyFall {
        double fall = 0;
        double at = 0;  // the end of the worse hour
    };

    void Add(const Sample& sample);
    // Called with every look at the screen; notes when the wall level rises.
    void SeeWall(double time, int level);
    // A wall fell (its bonus is on show); the last wall falls again and again.
    void WallBroken(double time);
    // An idle stretch (nothing worth doing) from `start` to `end` of game time.
    void Idle(double start, double end);
    // Rubies went on a boost or a spin.
    void RubySpend(double time) { rubySpends_.push_back(time); }

    const std::vector<Sample>& Samples() const { return samples_; }
    double LongestIdle() const { return longestIdle_; }
    double LongestIdleAt() const { return longestIdleAt_; }
    // The longest wait for the next wall to fall, counted from the run's start, within
    // the first `within` seconds of play (a wall still standing at the end
    // counts up to the end).
    double LongestWallGap(double within, double* at = nullptr) const;
    // Boosts and spins bought within the first `within` seconds, and the
    // longest wait for the next one in that time (from the run's start; the
    // wait after the last one counts up to the end).
    int RubySpends(double within) const;
    double LongestRubyWait(double within) const;
    // The game time at which the wall level first reached `level`, or -1.
    double WallReachedAt(int level) const;
    HourlyFall WorstHourlyFall() const;

    // The closing table: rows at a few round times and the final one.
    std::string Table(double longestIdle) const;
    std::string Csv() const;

  private:
    std::vector<Sample> samples_;
    std::vector<std::pair<double, int>> walls_;  // (time, level) at each rise
    std::vector<double> breaks_;                 // every wall that fell
    std::vector<double> rubySpends_;
    double longestIdle_ = 0;
    double longestIdleAt_ = 0;
    double end_ = 0;
};
