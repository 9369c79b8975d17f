#include "store/GameConfig.h"

#include <algorithm>

#include "platform/ContentFile.h"
#include "platform/WebGet.h"

GameConfig GameConfig::Load(const std::filesystem::path& file) {
    return FromContent(platform::ContentFile::Load(file));
}

GameConfig GameConfig::FromContent(const platform::ContentFile& content) {
    const auto root = content.Root();
    GameConfig config;
    config.rewardedVideoAmount = root.Int("rewardedVideoAmount");
    config.androidPackageID = root.String("androidPackageID");
    config.iosAppID = root.String("iosAppID");
    config.macAppID = root.String("macAppID");
    config.priceIncreasePercent = root.Float("priceIncreasePercent");
    config.priceRubyIncrease = root.Float("priceRubyIncrease");
    // Prices only ever grow: a negative step would soon have the buy button
    // pay the player for every weapon.
    if (!(config.priceIncreasePercent >= 0)) root.Fail("priceIncreasePercent", "must not be negative");
    if (!(config.priceRubyIncrease >= 0)) root.Fail("priceRubyIncrease", "must not be negative");
    if (root.Has("offlineRate")) {
        config.offlineRate = root.Int("offlineRate");
        if (config.offlineRate < 1) root.Fail("offlineRate", "must be at least 1");
    }
    if (root.Has("socialPageID")) config.socialPageID = root.String("socialPageID");
    if (root.Has("remoteTextUrl")) {
        config.remoteTextUrl = root.String("remoteTextUrl");
        // Only a secure address is ever fetched; a wrong one is a setting to fix, not a silent no-op.
        if (!config.remoteTextUrl.empty() && !platform::WebGet::IsHttps(config.remoteTextUrl)) {
            root.Fail("remoteTextUrl", "must be an https:// address or empty");
        }
    }

    if (root.Has("autoMergeWallLevel")) {
        config.autoMergeWallLevel = root.Int("autoMergeWallLevel");
        if (config.autoMergeWallLevel < 0) root.Fail("autoMergeWallLevel", "must not be negative");
    }

    // The salts may be left out (the defaults are the game's own), but when
    // given they must be whole.
    if (root.Has("store")) {
        const auto store = root.Object("store");
        if (store.Has("prefsSalt")) config.prefsSalt = store.Int("prefsSalt");
        if (store.Has("prefsKeySalt")) {
            const auto bytes = store.Bytes("prefsKeySalt");
            if (bytes.size() != config.prefsKeySalt.size()) store.Fail("prefsKeySalt", "must hold 13 bytes");
            std::copy(bytes.begin(), bytes.end(), config.prefsKeySalt.begin());
        }
    }
    return config;
}
