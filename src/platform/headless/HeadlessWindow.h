#pragma once
// The window of the headless backend: input comes from a queue that the test
// interface (scripts, scene tests) fills, waiting takes no time, and what the
// game asks of the window (full screen, links) is recorded.
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Signals.h"

namespace platform {

class HeadlessWindow : public Window {
  public:
    HeadlessWindow() = default;
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    // Queued events come out of the next PollEvents, in order; a quit signal
    // received since the last poll follows them as one Quit.
    void Push(const InputEvent& event) { queue_.push_back(event); }
    std::vector<InputEvent> PollEvents() override;
    // Returns at once: headless runs go as fast as they can.
    void WaitFrame(double seconds) override;
    void SetFullscreen(bool on) override { fullscreen_ = on; }
    bool OpenUrl(const std::string& url) override;

    bool IsFullscreen() const { return fullscreen_; }
    const std::vector<std::string>& OpenedUrls() const { return urls_; }
    int WaitCount() const { return waits_; }

  private:
    std::vector<InputEvent> queue_;
    std::vector<std::string> urls_;
    QuitSignalWatch quitWatch_;
    bool fullscreen_ = false;
    int waits_ = 0;
};

}  // namespace platform
