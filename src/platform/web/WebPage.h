#pragma once
// What the web build asks of the page around it (web/index.html): the
// browser's storage, vibration and tabs.
#include <string>

namespace platform::web {

// Copies the data folder to the browser's persistent storage. A copy under
// way is followed by one more, so the last state always gets there.
void Persist();
// navigator.vibrate where the browser has it.
void Vibrate(int milliseconds);
// One frame is done, having worked `workMilliseconds` (the page keeps the
// figures for measurements and takes its loading screen away).
void FrameDone(double workMilliseconds);
// Tells the page the game has ended (it shows how to start again).
void Ended(const std::string& message);

}  // namespace platform::web
