#pragma once
// Keeps the game's stored times honest when the device clock is set back.
// Every timed state is a stored end time (the speed boost, the bonus socket)
// and every wait a stored start time (the helicopter, time away), so a clock
// set back a day would keep a boost or the bonus socket open a day longer
// and hold the helicopter back for a day. The guard remembers the latest
// time the game has seen; when the clock is found behind it, every stored
// action time moves back by the same amount, so what was left of a boost and
// the time since any stamp stay what they were. A clock set forward is time
// that passed: boosts run out and the time away is paid, as on a real day.
// A stamp found ahead of the clock (the guard's own record lost with it, or
// a hand-edited file) is a clock set back too: it comes back to now, and an
// end time to at most a month ahead.
class ClockGuard {
  public:
    // The latest time seen, a plain double like the action times.
    static constexpr const char* SEEN_KEY = "clock_seen";
    // Steps back smaller than this (a clock nudged by time sync) are let be.
    static constexpr double SLACK = 1.0;
    // The timed states whose stored time is when they end, and so may lie
    // ahead; every other stamp is when something happened.
    static constexpr const char* END_TIME_KEYS[] = {"speed_x2_time", "bonus_slot_time"};
    // More boost than a month ahead is no boost the game ever sold.
    static constexpr double MAX_END_AHEAD = 30 * 86400.0;

    // Compares the clock with the latest time seen and, when it was set
    // back, moves the action times with it. Returns how far it was set back
    // (0 when it was not). Cheap enough for every frame.
    double Check();

  private:
    void HoldStampsToTheClock(double now);
    // The exact latest time of this run; the store keeps it to the second
    // for a clock set back while the game was closed.
    double latest_ = 0;
};
