#pragma once
// The dialog kit's controller, one per scene (DialogController::instance). It
// makes dialogs from its table of factories by DialogType, keeps the stack of
// open dialogs and decides what happens to the dialog on screen when another
// opens (DialogShow). onDialogsOpened is raised whenever a dialog is shown
// through it, onDialogsClosed when the last one closes.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Multicast.h"
#include "platform/Object.h"
#include "shell/DialogShow.h"
#include "shell/DialogType.h"
#include "shell/SceneSingleton.h"

class Dialog;

class DialogController : public platform::Object {
  public:
    // Makes a dialog (inactive or not, the controller hides it) under the controller.
    using Factory = std::function<Dialog*(DialogController&)>;

    // Dialogs draw in bands from here up, one band per depth of the stack.
    static constexpr int BASE_ORDER = 500;
    static constexpr int ORDER_STEP = 10;

    static inline SceneInstance<DialogController> instance;

    DialogController();

    platform::Handle<Dialog> current;
    std::array<Factory, DIALOG_TYPE_COUNT> baseDialogs{};
    Multicast<> onDialogsOpened;
    Multicast<> onDialogsClosed;
    std::vector<platform::Handle<Dialog>> dialogs;  // bottom first

    void ShowDialog(DialogType type) { ShowDialog(type, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING); }
    void ShowDialog(DialogType type, DialogShow option) { ShowDialog(GetDialog(type), option); }
    void ShowDialog(Dialog* dialog, DialogShow option);
    void ShowYesNoDialog(const std::string& title, const std::string& content, std::function<void()> onYes,
                         std::function<void()> onNo, DialogShow option);
    void ShowOkDialog(const std::string& title, const std::string& content, std::function<void()> onOk,
                      DialogShow option);
    // A new, not yet shown dialog of that type; null (and a warning) when the
    // scene has no factory for it.
    Dialog* GetDialog(DialogType type);

    void CloseCurrentDialog();
    void CloseDialog(DialogType type);
    bool IsDialogShowing() const;
    bool IsDialogShowing(DialogType type) const;

    void OnOneDialogOpened(Dialog& dialog);
    void OnOneDialogClosed(Dialog& dialog);

    bool IsInStack(const Dialog& dialog) const;
    // The first dialog to ask in a frame in which the back key went down gets
    // it; later ones in the same frame do not.
    bool TakeBackKey();
    // Whether someone took the back key pressed in that frame.
    bool BackKeyTakenIn(uint64_t frame) const { return backTakenFrame_ == frame; }

    void OnCreated() override;
    void OnDestroyed() override;

  private:
    uint64_t backTakenFrame_ = UINT64_MAX;
};
