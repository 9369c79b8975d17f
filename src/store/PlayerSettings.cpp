/*
 * Passes each choice straight through to CPrefStore and keeps no copy, so a change shows at the
 * next read. Switches default to off, while numbers are checked on reading because the store can
 * hold one out of range. The setters do not call Save() themselves.
 */
#include "store/PlayerSettings.h"

#include <algorithm>

#include "store/CPrefStore.h"

namespace Dravik {

bool PlayerSettings::IsAutoMerge() {
    return CPrefStore::GetBool(AUTO_MERGE_KEY, false);
}
void PlayerSettings::SetAutoMerge(bool on) {
    CPrefStore::SetBool(AUTO_MERGE_KEY, on);
}

PlayerSettings::Notation PlayerSettings::GetNotation() {
    const int stored = CPrefStore::GetInt(NOTATION_KEY, 0);
    // A value from elsewhere reads as the default rather than as no notation at all.
    return stored >= 0 && stored <= 2 ? static_cast<Notation>(stored) : Notation::Suffix;
}
void PlayerSettings::SetNotation(Notation notation) {
    CPrefStore::SetInt(NOTATION_KEY, static_cast<int>(notation));
}
// Suffix shares the default branch with values outside the enum, so the result is never null.
const char* PlayerSettings::NotationName(Notation notation) {
    switch (notation) {
        case Notation::Scientific:
            return "scientific";
        case Notation::Engineering:
            return "engineering";
        default:
            return "suffix";
    }
}

// Out of range goes to the nearest step, not to the default: 7 reads as 2, -1 as 0.
int PlayerSettings::GetTextSize() {
    return std::clamp(CPrefStore::GetInt(TEXT_SIZE_KEY, 0), 0, TEXT_SIZES - 1);
}
void PlayerSettings::SetTextSize(int step) {
    CPrefStore::SetInt(TEXT_SIZE_KEY, std::clamp(step, 0, TEXT_SIZES - 1));
}
float PlayerSettings::TextScale(int step) {
    // Raising TEXT_SIZES without adding an entry here would leave the new step a scale of 0.
    constexpr float SCALES[TEXT_SIZES] = {1.f, 1.1f, 1.2f};
    return SCALES[std::clamp(step, 0, TEXT_SIZES - 1)];
}

bool PlayerSettings::IsReducedMotion() {
    return CPrefStore::GetBool(REDUCED_MOTION_KEY, false);
}
void PlayerSettings::SetReducedMotion(bool on) {
    CPrefStore::SetBool(REDUCED_MOTION_KEY, on);
}

bool PlayerSettings::IsTapToPlace() {
    return CPrefStore::GetBool(TAP_TO_PLACE_KEY, false);
}
void PlayerSettings::SetTapToPlace(bool on) {
    CPrefStore::SetBool(TAP_TO_PLACE_KEY, on);
}

}  // namespace Dravik
