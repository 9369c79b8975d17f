#pragma once
// A whole-number input field for a touch screen: the number typed so far and
// a small keypad (the digits, a minus sign and a delete key) below it. While
// it is shown the keyboard types into it too: digits, the minus sign and the
// erase key. Every change of the text, typed or set by code, is reported to
// onValueChanged, like an engine input field would.
#include <functional>
#include <string>

#include "platform/Object.h"

namespace platform {
class Label;
}

class AmountInputField : public platform::Object {
  public:
    static constexpr size_t CHARACTER_LIMIT = 24;

    explicit AmountInputField(std::string name = "amount") : Object(std::move(name), "InputField") {}

    platform::Label* textComponent = nullptr;
    std::function<void()> onValueChanged;

    const std::string& GetText() const { return text_; }
    // Replaces the text (and reports the change when it is one).
    void SetText(const std::string& text);
    // What a key of the keypad adds: a digit, "-" or "del".
    void Press(const std::string& key);

    // Builds the display and the keypad (keys named "key:0".."key:9", "key:-", "key:del").
    void OnCreated() override;
    void Update(float dt) override;

    // Where the keypad stands, relative to the field.
    platform::Vec3 keypadOffset{0, -140, 0};

  private:
    std::string text_;
};
