/*
 * Makes dialogs from per-type factories and keeps the open ones in a stack, with current naming
 * the one in charge. A dialog passes from GetDialog to ShowDialog, which settles what happens to
 * the current one, subscribes to the new one's events and pushes it. When the current dialog
 * starts to close, its event leads to OnOneDialogClosed, which pops it and shows the one below
 * again. Dialogs are held by handle, so entries can turn empty and are tested before use.
 */
#include "shell/DialogController.h"

#include <nlohmann/json.hpp>

#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "shell/Dialog.h"
#include "shell/OkDialog.h"
#include "shell/UiLook.h"
#include "shell/YesNoDialog.h"

DialogController::DialogController() : Object("dialogs") {}

void DialogController::OnCreated() {
    instance = this;
    GetScene().Dump().Add(*this, "dialogs", [this] {
        nlohmann::json types = nlohmann::json::array();
        for (const auto& d : dialogs) {
            if (d) types.push_back(DialogTypeName(d->dialogType));
        }
        nlohmann::json cur = nullptr;
        if (const Dialog* c = current.Get()) cur = DialogTypeName(c->dialogType);
        return nlohmann::json{{"types", types}, {"current", cur}, {"showing", IsDialogShowing()}};
    });
}

void DialogController::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

// Returns a new, inactive dialog, or null when the type has no factory in this scene or the
// factory makes nothing. The caller must pass it to ShowDialog or destroy it.
Dialog* DialogController::GetDialog(DialogType type) {
    const auto index = static_cast<size_t>(type);
    if (index >= baseDialogs.size() || !baseDialogs[index]) {
        platform::Log::Warn("no dialog of type {} in this scene", DialogTypeName(type));
        return nullptr;
    }
    Dialog* dialog = baseDialogs[index](*this);
    if (!dialog) return nullptr;
    dialog->dialogType = type;
    dialog->localPosition = {0, 0, 0};
    dialog->SetActive(false);
    return dialog;
}

// Takes charge of the dialog: it is shown, or destroyed when the option forbids a second one. With
// no current dialog the option matters only for SHOW_PREVIOUS.
void DialogController::ShowDialog(Dialog* dialog, DialogShow option) {
    if (!dialog) return;
    if (Dialog* cur = current.Get()) {
        switch (option) {
            case DialogShow::STACK:
                // Hidden but still in the stack, so it comes back when the new dialog closes.
                cur->Hide();
                break;
            case DialogShow::REPLACE_CURRENT:
                // Closing runs OnOneDialogClosed before this call returns: the old dialog is
                // popped and one below it may become current, so the new dialog is then pushed
                // above that one.
                cur->Close();
                break;
            case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
                GetScene().Destroy(dialog);
                return;
            case DialogShow::SHOW_PREVIOUS:
            case DialogShow::OVER_CURRENT:
                break;
        }
    }
    // Set before Show, so listeners to the opening already find the new dialog as current.
    current = platform::Handle<Dialog>(dialog);
    // A dialog shown again is already subscribed and in the stack; going through the other branch
    // would enter it twice.
    if (option == DialogShow::SHOW_PREVIOUS) {
        dialog->Show();
    } else {
        dialog->onDialogOpened.Add(*this, [this](Dialog& d) { OnOneDialogOpened(d); });
        dialog->onDialogClosed.Add(*this, [this](Dialog& d) { OnOneDialogClosed(d); });
        // Each depth draws in its own band, so the dialog on top also takes the pointer first.
        UiLook::SetLayerOrder(*dialog, BASE_ORDER + ORDER_STEP * static_cast<int>(dialogs.size()));
        dialogs.emplace_back(dialog);
        dialog->Show();
    }
    onDialogsOpened.Raise();
}

void DialogController::ShowYesNoDialog(const std::string& title, const std::string& content,
                                       std::function<void()> onYes, std::function<void()> onNo,
                                       DialogShow option) {
    Dialog* made = GetDialog(DialogType::YesNo);
    auto* dialog = dynamic_cast<YesNoDialog*>(made);
    // A factory that made another kind of dialog is not shown; its product is destroyed here so
    // that it does not stay in the scene unseen.
    if (!dialog) {
        if (made) GetScene().Destroy(made);
        return;
    }
    if (dialog->title) dialog->title->text = title;
    if (dialog->message) dialog->message->text = content;
    // The answers are set before ShowDialog, so they are in place once the player can press a
    // button.
    dialog->onYesClick = std::move(onYes);
    dialog->onNoClick = std::move(onNo);
    ShowDialog(dialog, option);
}

void DialogController::ShowOkDialog(const std::string& title, const std::string& content,
                                    std::function<void()> onOk, DialogShow option) {
    Dialog* made = GetDialog(DialogType::Ok);
    auto* dialog = dynamic_cast<OkDialog*>(made);
    if (!dialog) {
        if (made) GetScene().Destroy(made);
        return;
    }
    if (dialog->title) dialog->title->text = title;
    if (dialog->message) dialog->message->text = content;
    dialog->onOkClick = std::move(onOk);
    ShowDialog(dialog, option);
}

void DialogController::CloseCurrentDialog() {
    if (Dialog* cur = current.Get()) cur->Close();
}

void DialogController::CloseDialog(DialogType type) {
    // Looks at the current dialog only; one of this type lower in the stack stays open.
    if (Dialog* cur = current.Get(); cur && cur->dialogType == type) cur->Close();
}

bool DialogController::IsDialogShowing() const {
    return current.Get() != nullptr;
}

bool DialogController::IsDialogShowing(DialogType type) const {
    const Dialog* cur = current.Get();
    return cur && cur->dialogType == type;
}

void DialogController::OnOneDialogOpened(Dialog&) {}

void DialogController::OnOneDialogClosed(Dialog& dialog) {
    // A dialog that is not current leaves the stack as it is when it closes.
    if (current.Get() != &dialog) return;
    // Emptied before the previous dialog is shown, so ShowDialog finds no current one to hide or
    // close.
    current.Reset();
    if (!dialogs.empty()) dialogs.pop_back();
    // A dialog destroyed by other means than closing leaves an empty handle; skip it.
    while (!dialogs.empty() && !dialogs.back()) dialogs.pop_back();
    // With A under B, closing B shows A again; closing A then empties the stack and raises
    // onDialogsClosed.
    if (dialogs.empty()) {
        onDialogsClosed.Raise();
    } else {
        ShowDialog(dialogs.back().Get(), DialogShow::SHOW_PREVIOUS);
    }
}

bool DialogController::IsInStack(const Dialog& dialog) const {
    for (const auto& d : dialogs) {
        if (d.Get() == &dialog) return true;
    }
    return false;
}

// Gives one back press to one taker: the first caller in a frame gets true, later callers in that
// frame get false. Call it only when ready to act, since asking already uses up the press.
bool DialogController::TakeBackKey() {
    const uint64_t frame = GetScene().Tasks().Frame();
    if (backTakenFrame_ == frame) return false;
    backTakenFrame_ = frame;
    return true;
}
