#pragma once
// The shell's drawing helpers and colours, shared by its buttons, dialogs and
// overlay so they look like one family.
#include <string>

#include "platform/Math.h"

namespace platform {
class Label;
class Object;
class Scene;
}  // namespace platform

class UiLook {
  public:
    UiLook() = delete;

    static constexpr unsigned PANEL_FILL = 0x2c3e57;
    static constexpr unsigned PANEL_TEXT = 0xffffff;
    static constexpr unsigned BUTTON_FILL = 0x4caf50;
    static constexpr unsigned BUTTON_TEXT = 0xffffff;
    static constexpr unsigned TOGGLE_FILL = 0x3aa0ff;
    static constexpr unsigned ICON_BUTTON_FILL = 0x33405e;
    static constexpr float TITLE_SIZE = 64;
    static constexpr float TEXT_SIZE = 46;
    static constexpr float BUTTON_TEXT_SIZE = 48;

    // A picture from the art folder when the scene has that art, else a
    // rounded shape of the same size, so a screen still reads while the art is
    // missing (tests, a broken install).
    static platform::Object* Backdrop(platform::Scene& scene, platform::Object* parent, std::string name,
                                      const std::string& art, platform::Vec2 size, platform::Color fallback,
                                      float radius);

    // Draw order is per object, so a widget made of several objects is put in
    // its layer as a whole: the root gets `order`, each level below one more,
    // so children draw (and take the pointer) above their parent.
    static void SetLayerOrder(platform::Object& root, int order);

    // A weapon's level as a dark number on a light disc with a dark rim, on
    // every piece wherever it is shown: the looks of high levels are hard to
    // tell apart, and a number needs no colour to be read.
    struct LevelBadge {
        platform::Object* badge;
        platform::Label* number;
    };
    static LevelBadge MakeLevelBadge(platform::Scene& scene, platform::Object* parent, int level,
                                     float diameter);
};
