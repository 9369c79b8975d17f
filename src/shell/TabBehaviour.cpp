/*
 * Works on two parallel lists, buttons and contents, matched by index. Start() takes the current
 * tab from whichever content is already active and hooks each button to SetCurrentTab(), which
 * then sends every index through the selected or the unselected step.
 */
#include "shell/TabBehaviour.h"

#include <algorithm>

#include "shell/Sound.h"
#include "shell/UiButton.h"

void TabBehaviour::Start() {
    for (size_t i = 0; i < tabContents.size(); ++i) {
        if (tabContents[i] && tabContents[i]->IsActiveSelf()) {
            currentTab = static_cast<int>(i);
            break;
        }
    }
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        if (tabButtons[i])
            tabButtons[i]->onClick.Add(*this, [this, i] { SetCurrentTab(static_cast<int>(i)); });
    }
}

void TabBehaviour::SetCurrentTab(int index) {
    if (Sound::instance) Sound::instance->PlayButton();
    // The longer list sets the range, so a button without content, or content without a button, is
    // still switched. The steps check each list's own length and skip null slots.
    const int count = static_cast<int>(std::max(tabButtons.size(), tabContents.size()));
    for (int i = 0; i < count; ++i) {
        if (i == index) {
            OnTabSelected(i);
            OnTabVisible(i);
        } else {
            OnTabUnselected(i);
        }
    }
    currentTab = index;
}

void TabBehaviour::OnTabSelected(int index) {
    const auto i = static_cast<size_t>(index);
    if (i < tabContents.size() && tabContents[i]) tabContents[i]->SetActive(true);
    if (i < tabButtons.size() && tabButtons[i]) tabButtons[i]->SetArt(selectedSprite);
}

void TabBehaviour::OnTabUnselected(int index) {
    const auto i = static_cast<size_t>(index);
    if (i < tabContents.size() && tabContents[i]) tabContents[i]->SetActive(false);
    if (i < tabButtons.size() && tabButtons[i]) tabButtons[i]->SetArt(unselectedSprite);
}
