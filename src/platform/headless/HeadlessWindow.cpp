/*
 * Hands queued input to the game and counts or records its requests without acting on them.
 */
#include "platform/headless/HeadlessWindow.h"

namespace platform {

std::vector<InputEvent> HeadlessWindow::PollEvents() {
    std::vector<InputEvent> out;
    // Swapping also empties the queue, so no event is delivered twice.
    out.swap(queue_);
    if (quitWatch_.Take()) out.push_back({InputEvent::Kind::Quit, {}});
    return out;
}

void HeadlessWindow::WaitFrame(double) {
    ++waits_;
}

bool HeadlessWindow::OpenUrl(const std::string& url) {
    urls_.push_back(url);
    return true;
}

}  // namespace platform
