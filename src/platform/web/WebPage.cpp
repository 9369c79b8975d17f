#include "platform/web/WebPage.h"

#include <emscripten.h>

namespace platform::web {
namespace {

EM_JS(void, bl_persist, (), {
    if (Module.blSyncing) {
        Module.blSyncAgain = true;
        return;
    }
    Module.blSyncing = true;
    const run = () = > FS.syncfs(
                           false, (error) = > {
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

EM_JS(void, bl_vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});

EM_JS(void, bl_frame_done, (double ms), {
    if (Module.blFrame) Module.blFrame(ms);
});

EM_JS(void, bl_ended, (const char* message), {
    if (Module.blEnded) Module.blEnded(UTF8ToString(message));
});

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
