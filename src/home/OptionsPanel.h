#pragma once
// The options page, opened from the settings dialog: the player's own
// choices (how numbers read, the comfort settings) and the pages and tools
// around the save. Each row is one button whose caption says what is chosen;
// a tap moves it to the next choice, takes effect at once and is kept.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "shell/HomePanel.h"

class UiButton;

class OptionsPanel : public HomePanel {
  public:
    static constexpr const char* NAME = "options";

    OptionsPanel();

    // A row: its control's name, its caption as things stand, and its tap.
    struct Row {
        std::string name;
        std::function<std::string()> caption;
        std::function<void()> action;
    };
    // Adds a row under the last one (the scene adds its pages this way).
    void AddRow(Row row);

    // Puts every stored choice into effect (at start and after an import).
    static void ApplyStored();
    static std::string NotationCaption();
    void NextNotation();

    // The save tools: the file in the data folder, written and read back.
    void ExportSave();
    void ImportSave();
    // Offers the newest backup when the store could not be read at start.
    static void OfferRestore();

    void Open();
    void Close();
    // Rewrites every caption (after an import changed the choices under it).
    void Refresh();
    nlohmann::json Describe() const;

  protected:
    void Build() override;
    void OnDestroyed() override;
    void OnBackKey() override { Close(); }

  private:
    static void ReplaceGameWith(const std::string& file);
    std::vector<Row> rows_;
    std::vector<UiButton*> buttons_;
};
