#pragma once
// The rate action: opens the game's page on Google Play and remembers that
// the player went there ("rate_game"), so the game stops asking.
#include <string>

namespace platform {
class Scene;
}

class RateAction {
  public:
    static constexpr const char* KEY = "rate_game";
    static constexpr const char* STORE_PAGE = "https://play.google.com/store/apps/details?id=";

    RateAction() = delete;

    // The package identifier of the game configuration (set by the shell at scene start).
    static inline std::string androidPackageID;

    // Opens the page through the scene's window. The flag is stored only when
    // the page could be opened: a player who never saw it is asked again.
    static bool Rate(platform::Scene& scene);
    static bool IsRated();
    static std::string StoreUrl(const std::string& packageId);
    // Percent-encodes everything outside the unreserved URL characters.
    static std::string UrlEncode(const std::string& text);
};
