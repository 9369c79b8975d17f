#pragma once
// SIGINT and SIGTERM ask the game to quit like closing its window does: the
// handler only counts the request (all a signal handler may safely do) and the
// windows turn it into a Quit event on their next poll, so the game saves and
// shuts down through its normal path.

namespace platform {

// Installs the handlers; safe to call more than once. The SDL backend calls it
// itself (it turns SDL's own handlers off); a headless run calls it at start-up.
void InstallSignalHandlers();

// A quit signal arrived and has not been cleared since.
bool QuitRequested();

// Forgets the requests so far (a new run inside the same process, tests).
void ClearQuitRequests();

// Each window owns one: Take() answers true once per signal received since the
// last time it answered true, so a window reports Quit once, not every frame.
class QuitSignalWatch {
  public:
    bool Take();

  private:
    unsigned seen_ = 0;
};

}  // namespace platform
