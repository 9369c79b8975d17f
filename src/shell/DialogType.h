#pragma once
// The kinds of dialog the controller can make; the value is the index into its
// table of dialog factories.
#include <string_view>

enum class DialogType : int {
    PromoteQuit = 0,
    PromotePopup = 1,
    QuitGame = 2,
    Pause = 3,
    Settings = 4,
    YesNo = 5,
    Ok = 6,
    Shop = 7,
    InviteFriends = 8,
    RateGame = 9,
};

inline constexpr int DIALOG_TYPE_COUNT = 10;

// The name as written in the state dump.
constexpr std::string_view DialogTypeName(DialogType type) {
    switch (type) {
        case DialogType::PromoteQuit:
            return "PromoteQuit";
        case DialogType::PromotePopup:
            return "PromotePopup";
        case DialogType::QuitGame:
            return "QuitGame";
        case DialogType::Pause:
            return "Pause";
        case DialogType::Settings:
            return "Settings";
        case DialogType::YesNo:
            return "YesNo";
        case DialogType::Ok:
            return "Ok";
        case DialogType::Shop:
            return "Shop";
        case DialogType::InviteFriends:
            return "InviteFriends";
        case DialogType::RateGame:
            return "RateGame";
    }
    return "?";
}
