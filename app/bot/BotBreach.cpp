#include "bot/BotBreach.h"

bool BotBreach::Pays(const Pace& pace, double bonus, double bonusAfter) {
    if (bonusAfter <= bonus) return false;
    if (pace.runSeconds <= 0 || pace.staySeconds <= 0 || bonus <= 0) return true;
    const double run = pace.runMedals / pace.runSeconds;
    const double stay = pace.stayMedals / pace.staySeconds;
    if (stay <= run) return true;
    // Over the next run's time staying earns stay*T, a run run*T; after it
    // the last wall earns stay*(growth) more an hour, which wins the
    // difference back within another run's time when growth >= 1 - run/stay.
    return bonusAfter / bonus - 1 >= 1 - run / stay;
}

void BotBreach::See(const BotView& view, double now) {
    if (view.runs != runs_) {
        // A fresh game, or a breach the bot saw, starts a run it can time.
        const bool fromStart = runs_ >= 0 || view.wallsBroken == 0;
        runs_ = view.runs;
        runStart_ = fromStart ? now : -1;
        walls_ = view.wallsBroken;
        lastFall_ = fallBefore_ = fromStart ? now : -1;
        gainAtFall_ = gainBefore_ = view.breachGain;
        reached_ = false;
        pace_ = {};
    }
    if (view.wallsBroken > walls_) {
        walls_ = view.wallsBroken;
        fallBefore_ = lastFall_;
        gainBefore_ = gainAtFall_;
        lastFall_ = now;
        gainAtFall_ = view.breachGain;
    }
    if (view.breachOpen && !reached_ && runStart_ >= 0) {
        // The last wall's first fall: the run's pace, and the stay's start
        // (the fall of the wall before it, so the first fall counts too).
        reached_ = true;
        pace_.runMedals = gainAtFall_;
        pace_.runSeconds = lastFall_ - runStart_;
        stayFrom_ = fallBefore_;
        stayGainFrom_ = gainBefore_;
    }
}

bool BotBreach::Pays(const BotView& view, double now) const {
    if (!view.breachOpen || view.breachGain <= 0) return false;
    Pace pace = pace_;
    if (reached_) {
        pace.stayMedals = view.breachGain - stayGainFrom_;
        pace.staySeconds = now - stayFrom_;
    }
    return Pays(pace, view.bonus, view.bonusAfter);
}
