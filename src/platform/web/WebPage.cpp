#include "platform/web/WebPage.h"

#include <emscripten.h>

namespace platform::web {
namespace {

// The bodies of EM_JS are JavaScript, which clang-format would mangle.
// clang-format off
EM_JS(void, bl_persist, (), {
    if (Module.blSyncing) {
        Module.blSyncAgain = true;
        return;
    }
    Module.blSyncing = true;
    const run = () => FS.syncfs(false, (error) => {
        if (Module.blStorageAnswer) Module.blStorageAnswer(error || null);
        if (Module.blSyncAgain) {
            Module.blSyncAgain = false;
            run();
        } else {
            Module.blSyncing = false;
            if (Module.blSynced) Module.blSynced();
        }
    });
    run();
});
// clang-format on

// clang-format off
EM_JS(void, bl_vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});
// clang-format on

// clang-format off
EM_JS(void, bl_frame_done, (double ms), {
    if (Module.blFrame) Module.blFrame(ms);
});
// clang-format on

// clang-format off
EM_JS(void, bl_ended, (const char* message), {
    if (Module.blEnded) Module.blEnded(UTF8ToString(message));
});
// clang-format on

}  // namespace

void Persist() {
    bl_persist();
}
void Vibrate(int milliseconds) {
    bl_vibrate(milliseconds);
}
void FrameDone(double workMilliseconds) {
    bl_frame_done(workMilliseconds);
}
void Ended(const std::string& message) {
    bl_ended(message.c_str());
}

}  // namespace platform::web
