/*
 * Builds the field and its keypad and keeps the typed text. Keypad clicks and keyboard characters
 * both go through Press, which applies the editing rules, and then through SetText, the one place
 * where the text changes and the change is reported. SetText itself checks only the length, not
 * the characters.
 */
#include "economy/AmountInputField.h"

#include <array>

#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "shell/MyButton.h"

using platform::Color;
using platform::Vec2;

namespace {

constexpr Vec2 FIELD{330, 100};
constexpr Vec2 KEY{100, 90};
constexpr float KEY_STEP_X = 115;
constexpr float KEY_STEP_Y = 102;

}  // namespace

void AmountInputField::OnCreated() {
    auto& scene = GetScene();
    scene.Create<platform::Shape>(this, "box", platform::Shape::Form::RoundedRect, FIELD,
                                  Color::Rgb(0x0e1522), 18.f);
    textComponent = scene.Create<platform::Label>(this, "text", "", 56.f, Color::Rgb(0xffffff));
    textComponent->bold = true;

    auto* keypad = scene.Create<platform::Object>(this, "keypad");
    // The offset is read just once, here, so it has to be set before the field is created.
    keypad->localPosition = keypadOffset;
    constexpr std::array<const char*, 12> KEYS = {"1", "2", "3", "4", "5", "6",
                                                  "7", "8", "9", "-", "0", "del"};
    for (size_t i = 0; i < KEYS.size(); ++i) {
        const std::string key = KEYS[i];
        UiButton::Look look;
        look.art = "";  // a plain key: the button art is drawn for wider buttons
        look.fill = Color::Rgb(0x2f6fd6);
        look.text = key == "del" ? "<" : key;
        look.fontSize = 50;
        auto* button = scene.Create<MyButton>(keypad, "key:" + key, KEY, look);
        // Three keys to a row: the remainder picks the column and the quotient the row. The "-"
        // key, i = 9, gets column 0 and row 3, so it stands at (-115, -306).
        button->localPosition = {(static_cast<float>(i % 3) - 1.f) * KEY_STEP_X,
                                 -static_cast<float>(i / 3) * KEY_STEP_Y, 0};
        button->onClick.Add(*this, [this, key] { Press(key); });
    }
}

void AmountInputField::Update(float) {
    for (const char c : GetScene().TypedThisFrame()) {
        if (c == '\b') {
            Press("del");
        } else if ((c >= '0' && c <= '9') || c == '-') {
            Press(std::string(1, c));
        }
    }
}

void AmountInputField::SetText(const std::string& text) {
    const std::string next = text.substr(0, CHARACTER_LIMIT);
    // Compared after cutting to the limit, so a 25th character changes nothing and isn't reported.
    // This also stops a handler that sets the same text again from calling itself forever.
    if (next == text_) return;
    // Stored before the callback runs, so a handler calling GetText sees the new text.
    text_ = next;
    if (textComponent) textComponent->text = text_;
    if (onValueChanged) onValueChanged();
}

void AmountInputField::Press(const std::string& key) {
    if (key == "del") {
        if (!text_.empty()) SetText(text_.substr(0, text_.size() - 1));
        return;
    }
    // A whole-number field takes a minus sign only in front.
    if (key == "-" && !text_.empty()) return;
    SetText(text_ + key);
}
