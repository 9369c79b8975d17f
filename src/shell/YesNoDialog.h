#pragma once
// A dialog with a title, a message and two answers. Each answer runs its
// callback (when set), plays the click and closes the dialog. A dialog that
// has started closing takes no more answers, so a quick second tap during the
// hiding animation cannot run an answer twice.
#include <functional>
#include <string>

#include "shell/Dialog.h"

class UiButton;

class YesNoDialog : public Dialog {
  public:
    struct Texts {
        std::string title;
        std::string message;
        std::string yes = "Yes";
        std::string no = "No";
    };

    YesNoDialog(std::string name, platform::Vec2 size, Texts texts);
    explicit YesNoDialog(std::string name = "yesno")
        : YesNoDialog(std::move(name), PanelSize(SMALL_WIDTH), Texts{}) {}

    std::function<void()> onYesClick;
    std::function<void()> onNoClick;
    platform::Label* title = nullptr;
    platform::Label* message = nullptr;
    UiButton* yesButton = nullptr;
    UiButton* noButton = nullptr;

    virtual void OnYesClick();
    virtual void OnNoClick();

    void OnCreated() override;

  protected:
    const Texts& GetTexts() const { return texts_; }

  private:
    Texts texts_;
};
