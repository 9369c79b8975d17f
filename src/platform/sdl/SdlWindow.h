#pragma once
// The window's events turned into the game's: mouse and touch become one
// pointer in canvas pixels (through the letterbox, in drawable pixels so
// high-DPI screens map right), the wheel turns at the mouse, typed text and
// the erase key go to whatever takes typing, the back keys become Back,
// hiding and showing become Pause and Resume once per change, and closing the
// window or a quit signal becomes Quit.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Backend.h"
#include "platform/Signals.h"

namespace platform {

class SdlSystem;

class SdlWindow : public Window {
  public:
    explicit SdlWindow(std::shared_ptr<SdlSystem> system);
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    std::vector<InputEvent> PollEvents() override;
    void WaitFrame(double seconds) override;
    double FramePeriod() const override;
    void SetFullscreen(bool on) override;
    bool OpenUrl(const std::string& url) override;
    bool OnScreen() const override;
    std::optional<WindowPlace> Place() const override;

  private:
    // A window opened where an earlier run left it is moved (and if need be
    // shrunk) wholly onto the screen it is nearest to.
    void KeepOnScreen();
    enum class Pointer { None, Mouse, Finger };

    void Visibility(bool shown, std::vector<InputEvent>& out);

    std::shared_ptr<SdlSystem> system_;
    QuitSignalWatch quitWatch_;
    // One pointer at a time: the first mouse button or finger down owns it
    // until it is released; other fingers are ignored meanwhile.
    Pointer pointer_ = Pointer::None;
    int64_t finger_ = 0;
    bool paused_ = false;
    bool fullscreen_ = false;
};

}  // namespace platform
