#pragma once
// Two clocks. The game clock counts seconds of play: it advances by each
// frame's delta and stands still while the application is paused. The wall
// clock is the device's local date and time as seconds since 1970-01-01 00:00,
// read without any time-zone conversion (so it is Unix time shifted by the
// local offset). Both are passed in, never read from a global, so tests and
// headless runs drive them by hand.

namespace platform {

class GameClock {
  public:
    double Now() const { return now_; }
    void Advance(double seconds) {
        if (!paused_) now_ += seconds;
    }
    void SetPaused(bool paused) { paused_ = paused; }
    bool IsPaused() const { return paused_; }

  private:
    double now_ = 0;
    bool paused_ = false;
};

class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual double Now() const = 0;  // local seconds since 1970-01-01 00:00
};

// The device's clock: local time, 100 ns resolution at best.
class SystemWallClock final : public WallClock {
  public:
    double Now() const override;
};

// A clock that moves only when told (tests, scripts, headless runs).
class FakeWallClock final : public WallClock {
  public:
    explicit FakeWallClock(double start = 0) : now_(start) {}
    double Now() const override { return now_; }
    void Set(double seconds) { now_ = seconds; }
    void Advance(double seconds) { now_ += seconds; }

  private:
    double now_;
};

}  // namespace platform
