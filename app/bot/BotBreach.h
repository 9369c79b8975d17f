#pragma once
// When the bot breaches. Waiting at the last wall earns medals, but they
// work only after a breach; a breach costs a run, and then the last wall
// falls faster by what the medals add to damage. So the bot breaches once
// the bonus a breach brings wins back, within one run's time, what the new
// run earns less than staying would: at once when staying earns medals
// more slowly than a run does, and not before the bonus has nearly doubled
// when staying is far faster.
#include "bot/BotView.h"

class BotBreach {
  public:
    // Medals over game seconds: what a run gained by its last wall's first
    // fall and how long it took, and what the last wall gained since the
    // wall before it fell and how long that took.
    struct Pace {
        double runMedals = 0, runSeconds = 0;
        double stayMedals = 0, staySeconds = 0;
    };
    // Whether to breach, from the pace and the medals' factor now and after
    // a breach. An unknown pace (a run begun before the bot looked) breaches.
    static bool Pays(const Pace& pace, double bonus, double bonusAfter);

    // Each look at the screen; `now` is game time over every launch.
    void See(const BotView& view, double now);
    bool Pays(const BotView& view, double now) const;

  private:
    int runs_ = -1;
    double runStart_ = -1;  // unknown until a run is seen from its start
    int walls_ = 0;
    // The last two walls' falls, and the medals a breach gained then.
    double lastFall_ = -1, fallBefore_ = -1;
    int gainAtFall_ = 0, gainBefore_ = 0;
    bool reached_ = false;  // the last wall has fallen in this run
    Pace pace_;
    double stayFrom_ = -1;
    int stayGainFrom_ = 0;
};
