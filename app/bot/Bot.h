#pragma once
// `breachline --bot`: the real game, headless on fake clocks, played by a
// bot through the same pointer entry points a player uses. It looks at the
// screen (the state dump), lets its brain pick one thing to do, does it with
// a tap or a drag, and gives itself a player's moment to react. It can take
// breaks (the game sent to the background, or closed and started again) so
// that time away pays. While it plays it prints a line now and then; at the
// end it prints a table and writes the report, the samples and the
// progression curve into its output folder.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "bot/BotBrain.h"
#include "bot/BotExploit.h"
#include "bot/BotRecord.h"

class App;

class Bot {
  public:
    // A wall clock start that does not depend on the machine, so a seed
    // repeats a run exactly: Monday 2026-01-05, 09:00 local.
    static constexpr double DEFAULT_START = 1767603600;
    static constexpr double SAMPLE_EVERY = 30;     // game seconds between samples
    static constexpr double PROGRESS_EVERY = 300;  // game seconds between progress lines
    static constexpr double SETTLE = 2;            // game seconds before the first move of a session

    explicit Bot(Options options);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Plays, reports and returns the exit code: 0, 1 when the game could not
    // start or logged a warning or an error while the bot played.
    int Run();

  private:
    bool PrepareFolders();
    bool Launch(double wallStart);
    void Act(const BotBrain::Action& action);
    void TakeBreak();
    void StayIdle(double now);
    // Raw coins a second of the firing line (no socket level, no boost): the
    // pace time away is paid at.
    double RawEarningPerSec() const;
    void Note(const BotView& view, const nlohmann::json& dump, double now);
    BotRecord::Sample SampleOf(const BotView& view, double now) const;
    void Finish(const BotView& view, double now);
    // When the achievements were reached (time played), and the longest
    // wait for one, from the game's own list.
    struct AchievementPace {
        int count = 0;
        std::vector<double> times;
        double longestWait = 0;
        double waitFrom = 0;
    };
    static AchievementPace PaceOf(const nlohmann::json& achievements);
    double ThinkTime();

    Options options_;
    BotOptions bot_;
    std::unique_ptr<App> app_;
    BotBrain brain_;
    BotExploit exploit_;
    BotRecord record_;
    std::mt19937 random_;
    std::string dataDir_;
    double played_ = 0;  // game time of the sessions before this one
    double nextSample_ = 0;
    double nextProgress_ = PROGRESS_EVERY;
    double nextBreak_ = 0;
    int breaksTaken_ = 0;
    double nextIdle_ = BotOptions::IDLE_EVERY;
    // Each idle spell: when it ended, sockets still firing, sockets open.
    struct IdleCheck {
        double at = 0;
        int firing = 0, open = 0;
    };
    std::vector<IdleCheck> idleChecks_;
    // Each break: time away, what it paid, and that time at the pace of play.
    struct BreakPay {
        double away = 0, paid = 0, played = 0;
    };
    std::vector<BreakPay> breakPays_;
    double idleSince_ = -1;
    double guideDoneAt_ = -1;
    int misses_ = 0;
    int wallLevel_ = 0;    // the player's level: walls broken in this run
    int wallsBefore_ = 0;  // walls broken in the runs before this one
    int runs_ = 0;         // breaches made
    int medals_ = 0;
    double runStart_ = 0;
    std::vector<double> runTimes_;       // game time of each run that ended in a breach
    std::vector<double> lastWallTimes_;  // game time from each run's start to its last wall's fall
    // What time away paid (the claims of the away panel), kept out of the
    // coins earned while playing.
    double awayPaid_ = 0;
    double lastExact_ = -1;
    bool awayPanel_ = false;
    // Coins the trash and dismantling paid back, and whether the last action
    // was one of them (its refund shows at the next look).
    double refunds_ = 0;
    bool refundAction_ = false;
    int bestWeapon_ = 1;  // in this run
    // The longest stretch with no new wall, weapon level or medal.
    double lastNew_ = 0, longestStretch_ = 0, longestStretchAt_ = 0;
    void SomethingNew(double now);
    int rubySpends_ = 0;  // boosts and spins bought so far
    bool bonusSeen_ = false;
    int warningsAtStart_ = 0;
};
