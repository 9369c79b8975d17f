#pragma once
// The player's own choices that are not progress: how the board is tidied,
// how numbers read, and the comfort settings. Kept in the preference store
// like everything else, so they travel with an exported save.
#include <string>

namespace Dravik {

class PlayerSettings {
  public:
    PlayerSettings() = delete;

    // The merge-all switch that keeps the board merged while the game runs.
    static bool IsAutoMerge();
    static void SetAutoMerge(bool on);

    // How numbers are written: K...W suffixes (the default), 1.23e45, 123e42.
    enum class Notation { Suffix = 0, Scientific = 1, Engineering = 2 };
    static Notation GetNotation();
    static void SetNotation(Notation notation);
    static const char* NotationName(Notation notation);

    // Text size: 0 normal, 1 large, 2 largest.
    static constexpr int TEXT_SIZES = 3;
    static int GetTextSize();
    static void SetTextSize(int step);
    // How much larger text is drawn at a text size step.
    static float TextScale(int step);
    static float TextScale() { return TextScale(GetTextSize()); }

    // No screen shake, no punches.
    static bool IsReducedMotion();
    static void SetReducedMotion(bool on);

    // Tap a weapon to pick it up, tap a cell, socket or the bin to place it.
    static bool IsTapToPlace();
    static void SetTapToPlace(bool on);

    static constexpr const char* AUTO_MERGE_KEY = "auto_merge";
    static constexpr const char* NOTATION_KEY = "number_notation";
    static constexpr const char* TEXT_SIZE_KEY = "text_size";
    static constexpr const char* REDUCED_MOTION_KEY = "reduced_motion";
    static constexpr const char* TAP_TO_PLACE_KEY = "tap_to_place";
};

}  // namespace Dravik
