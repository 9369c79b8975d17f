#pragma once
// The firing line's calls into the new-player guide: hide its hints when a
// step it waits for is done, and ask it to look again a moment later. The
// guide is reached through the game controller; a scene without one (or a
// build without the guide yet) simply has no hints to hide.
#if __has_include("guide/GuideManager.h")
#include "guide/GuideManager.h"
#define BL_FIRING_HAS_GUIDE 1
#endif
#include "shell/HomeServices.h"

namespace GuideHooks {

inline void HideGuides() {
#ifdef BL_FIRING_HAS_GUIDE
    if (HomeServices* home = HomeServices::instance; home && home->guideManager)
        home->guideManager->HideGuides();
#endif
}

inline void UpdateAfter([[maybe_unused]] float delay) {
#ifdef BL_FIRING_HAS_GUIDE
    if (HomeServices* home = HomeServices::instance; home && home->guideManager) {
        home->guideManager->UpdateAfter(delay);
    }
#endif
}

}  // namespace GuideHooks
