#pragma once
// The game's tuning values that are not constants, loaded from
// assets/content/game.json. The record itself sets nothing: an unset number
// is 0 and an unset text empty, except the two cipher salts of the
// preference store, which default to the game's fixed values.
//
// Never change those two defaults (or the values in game.json) once saves
// exist: every enciphered value on a player's device was written with them
// and would read back as unreadable.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {
class ContentFile;
}

struct GameConfig {
    static constexpr int32_t DEFAULT_PREFS_SALT = 263781253;
    static constexpr std::array<uint8_t, 13> DEFAULT_PREFS_KEY_SALT = {171, 142, 149, 174, 73,  24, 115,
                                                                       91,  61,  124, 175, 228, 48};

    int rewardedVideoAmount = 0;  // rubies granted by the ruby video
    std::string androidPackageID;
    std::string iosAppID;
    std::string macAppID;
    float priceIncreasePercent = 0;  // growth of a coin price after each coin purchase, in percent
    float priceRubyIncrease = 0;     // growth of a ruby price after each ruby purchase, in rubies
    std::string socialPageID;        // kept with the record; nothing reads it
    // Seconds away for one second of shooting paid on coming back (the
    // weapons' shots left still cap it); 0 leaves the controller's own.
    int offlineRate = 0;
    // The https:// address of the small remote JSON text fetched at start; empty: no fetch.
    std::string remoteTextUrl;
    // The wall level from which the auto-merge switch is offered.
    int autoMergeWallLevel = 10;

    int32_t prefsSalt = DEFAULT_PREFS_SALT;
    std::array<uint8_t, 13> prefsKeySalt = DEFAULT_PREFS_KEY_SALT;

    // Throws platform::ContentFile::Error naming the file and the field.
    static GameConfig Load(const std::filesystem::path& file);
    static GameConfig FromContent(const platform::ContentFile& content);
};
