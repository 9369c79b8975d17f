/*
 * Cycles the player's settings and moves the save out to a file and back, through a column of
 * buttons. A tap runs the row's action and then rereads every caption from PlayerSettings, so the
 * panel keeps no copy of a setting. ApplyStored pushes notation, text size and motion on to
 * TrimNumberText, Label and Tweens. An import and a restore both end in ReplaceGameWith, which
 * parks the new contents in SaveFile::pending and loads the scene again.
 */
#include "home/OptionsPanel.h"

#include <nlohmann/json.hpp>
#include <variant>

#include "board/Weapon.h"
#include "economy/TrimNumberText.h"
#include "home/HomeController.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "shell/DialogController.h"
#include "shell/MyButton.h"
#include "shell/PauseDialog.h"
#include "shell/SceneLoader.h"
#include "shell/Toast.h"
#include "store/CUtils.h"
#include "store/PlayerSettings.h"
#include "store/SaveFile.h"

using Dravik::PlayerSettings;
using Dravik::SaveFile;
using platform::Vec2;

namespace {

// A page of its own, with room for every row.
constexpr Vec2 CARD{static_cast<float>(platform::CANVAS_WIDTH), static_cast<float>(platform::CANVAS_HEIGHT)};
constexpr Vec2 ROW{760, 110};
// Rows are 110 high, so a step of 136 leaves 26 between neighbours: the first sits at 640, the
// third at 368.
constexpr float ROW_STEP = 136;
constexpr float FIRST_ROW_Y = 640;

void Say(const std::string& text) {
    if (Toast::instance) Toast::instance->ShowMessage(text, 3);
}

}  // namespace

OptionsPanel::OptionsPanel() : HomePanel(NAME, CARD, "OPTIONS") {}

void OptionsPanel::ApplyStored() {
    TrimNumberText::SetNotation(PlayerSettings::GetNotation());
    platform::Label::textScale = PlayerSettings::TextScale();
    platform::Tweens::reducedMotion = PlayerSettings::IsReducedMotion();
}

std::string OptionsPanel::NotationCaption() {
    switch (PlayerSettings::GetNotation()) {
        case PlayerSettings::Notation::Scientific:
            return "Numbers: 1.23e45";
        case PlayerSettings::Notation::Engineering:
            return "Numbers: 123e42";
        default:
            return "Numbers: 1.5K 2.5M";
    }
}

void OptionsPanel::NextNotation() {
    // The wrap counts on the notations being numbered 0 to 2: from 2, (2 + 1) % 3 gives 0 again. A
    // further notation needs a larger divisor here and its own caption.
    const int next = (static_cast<int>(PlayerSettings::GetNotation()) + 1) % 3;
    PlayerSettings::SetNotation(static_cast<PlayerSettings::Notation>(next));
    ApplyStored();
}

void OptionsPanel::ExportSave() {
    std::string message;
    const auto file = SaveFile::DataDir() / SaveFile::FILE_NAME;
    const bool done = SaveFile::Export(file, CUtils::GetCurrentTime(), message);
    Say(done ? std::string("Saved to ") + SaveFile::FILE_NAME + " in the game's data folder"
             : "Not exported: could not write the file");
}

void OptionsPanel::ImportSave() {
    const std::string file = (SaveFile::DataDir() / SaveFile::FILE_NAME).string();
    // This first read turns down a bad file before the player is asked. Its contents are not kept,
    // since ReplaceGameWith reads the file again after the answer.
    auto read = SaveFile::ReadFile(file);
    if (auto* problem = std::get_if<std::string>(&read)) {
        Say("Not imported: " + *problem);
        return;
    }
    if (!DialogController::instance) return;
    DialogController::instance->ShowYesNoDialog(
        "Import", std::string("Replace this game by ") + SaveFile::FILE_NAME + "?",
        [file] { ReplaceGameWith(file); }, nullptr, DialogShow::STACK);
}

// Reads the file anew, as it may have changed while the dialog was open, and returns before
// touching the running game unless both the contents and a home controller are there.
void OptionsPanel::ReplaceGameWith(const std::string& file) {
    auto read = SaveFile::ReadFile(file);
    auto* contents = std::get_if<SaveFile::Contents>(&read);
    HomeController* home = HomeController::instance;
    if (!contents || !home) {
        Say("Not imported: the file changed meanwhile");
        return;
    }
    // The game being replaced is kept, and from here on it writes nothing:
    // the scene comes down and the import lands before the next one is built.
    std::string message;
    SaveFile::Export(SaveFile::DataDir() / SaveFile::BACKUP_FOLDER / "before-import.json",
                     CUtils::GetCurrentTime(), message);
    home->OnApplicationQuit();
    // The contents must be in pending before LoadScene is called; they are moved out of the local
    // read result, which ends with this function.
    SaveFile::pending = std::move(*contents);
    SceneLoader::LoadScene(home->GetScene(), 1, false);
}

void OptionsPanel::OfferRestore() {
    if (!SaveFile::restoreOffer || !DialogController::instance) return;
    const std::string backup = SaveFile::restoreOffer->string();
    // Clearing the offer before the dialog opens makes it once, whatever the answer. The path is
    // copied first because the reset destroys it. Without a dialog controller the return above
    // leaves the offer standing for a later call.
    SaveFile::restoreOffer.reset();
    DialogController::instance->ShowYesNoDialog(
        "Saved game damaged", "The saved game could not be read. Restore the newest backup?",
        [backup] { ReplaceGameWith(backup); }, nullptr, DialogShow::STACK);
}

void OptionsPanel::AddRow(Row row) {
    UiButton::Look look = UiButton::Look::Of("", "", row.caption());
    look.fontSize = 40;
    look.fill = platform::Color::Rgb(0x4a6fa5);
    const float y = FIRST_ROW_Y - ROW_STEP * static_cast<float>(rows_.size());
    // The button holds its own copy of the action, because row is moved away below and rows_ may
    // reallocate as it grows.
    buttons_.push_back(AddButton(card, row.name, ROW, look, {0, y, 0}, [this, action = row.action] {
        action();
        Refresh();
    }));
    // Added after y is worked out, so the size counted the earlier rows alone. Both vectors grow
    // in the same order, and Refresh pairs them by index.
    rows_.push_back(std::move(row));
    Relayer();
}

void OptionsPanel::Build() {
    AddRow({"numbers", &NotationCaption, [this] { NextNotation(); }});
    AddRow({"text-size",
            [] {
                // Indexed by the stored size, so a larger TEXT_SIZES needs a word for each new
                // size: entries without one would be null pointers.
                constexpr const char* SIZES[PlayerSettings::TEXT_SIZES] = {"normal", "large", "largest"};
                return std::string("Text size: ") + SIZES[PlayerSettings::GetTextSize()];
            },
            [] {
                PlayerSettings::SetTextSize((PlayerSettings::GetTextSize() + 1) % PlayerSettings::TEXT_SIZES);
                ApplyStored();
            }});
    AddRow(
        {"motion",
         [] { return std::string(PlayerSettings::IsReducedMotion() ? "Motion: reduced" : "Motion: full"); },
         [] {
             PlayerSettings::SetReducedMotion(!PlayerSettings::IsReducedMotion());
             ApplyStored();
         }});
    AddRow({"tap-to-place",
            [] {
                return std::string(PlayerSettings::IsTapToPlace() ? "Moving: tap, then tap" : "Moving: drag");
            },
            [] {
                PlayerSettings::SetTapToPlace(!PlayerSettings::IsTapToPlace());
                // Changing the way of moving also drops the current pick, so none is carried from
                // one way to the other.
                Weapon::DropPicked();
            }});
    AddRow({"export", [] { return std::string("Export save"); }, [this] { ExportSave(); }});
    AddRow({"import", [] { return std::string("Import save"); }, [this] { ImportSave(); }});
    AddCloseButton([this] { Close(); });
    GetScene().Dump().Add(*this, "settings", [this] { return Describe(); });
}

void OptionsPanel::OnDestroyed() {
    // The settings dialog outlives no home scene's page.
    PauseDialog::openOptions = nullptr;
    HomePanel::OnDestroyed();
}

void OptionsPanel::Refresh() {
    for (size_t i = 0; i < rows_.size() && i < buttons_.size(); ++i) buttons_[i]->SetText(rows_[i].caption());
}

void OptionsPanel::Open() {
    Refresh();
    SetActive(true);
}

void OptionsPanel::Close() {
    CloseSelf();
}

nlohmann::json OptionsPanel::Describe() const {
    return {{"notation", PlayerSettings::NotationName(PlayerSettings::GetNotation())},
            {"textSize", PlayerSettings::GetTextSize()},
            {"reducedMotion", PlayerSettings::IsReducedMotion()},
            {"tapToPlace", PlayerSettings::IsTapToPlace()},
            {"picked", Weapon::picked ? nlohmann::json(Weapon::picked->Id()) : nlohmann::json()},
            {"autoMerge", PlayerSettings::IsAutoMerge()}};
}
