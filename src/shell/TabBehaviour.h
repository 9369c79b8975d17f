#pragma once
// A tab strip: parallel lists of tab buttons and their contents, one content
// shown at a time. Choosing a tab plays the click. Kinds may override the
// per-tab steps.
#include <string>
#include <vector>

#include "platform/Object.h"

class UiButton;

class TabBehaviour : public platform::Object {
  public:
    explicit TabBehaviour(std::string name = "tabs") : Object(std::move(name)) {}

    std::vector<UiButton*> tabButtons;
    std::vector<platform::Object*> tabContents;
    std::string selectedSprite = "button_blue";
    std::string unselectedSprite = "button_grey";
    int currentTab = 0;

    void SetCurrentTab(int index);

    // Starts on the first tab whose content is active, and makes the tab
    // buttons choose their tab.
    void Start() override;

  protected:
    virtual void OnTabVisible(int /*index*/) {}
    virtual void OnTabSelected(int index);
    virtual void OnTabUnselected(int index);
};
