/*
 * Redraws the icon from isOn after creation, each click and each SetIsOn call.
 */
#include "shell/TButton.h"

TButton::TButton(std::string name, platform::Vec2 size, std::string on, std::string off, Look look)
    : MyButton(std::move(name), size, std::move(look)), on(std::move(on)), off(std::move(off)) {}

void TButton::OnCreated() {
    MyButton::OnCreated();
    Refresh();
}

void TButton::SetIsOn(bool value) {
    isOn = value;
    Refresh();
}

void TButton::OnButtonClick() {
    MyButton::OnButtonClick();
    isOn = !isOn;
    Refresh();
}

// Code that writes isOn directly bypasses this, so the old picture stays.
void TButton::Refresh() {
    SetIcon(isOn ? on : off);
}
