#pragma once
// Where the text font comes from. No font ships with the game: it is found at
// run time, from the setting, then the BREACHLINE_FONT variable, then the
// DejaVu fonts Debian installs, then any TrueType file under the system's font
// folder. Plain file logic, so the order can be tested without SDL.
#include <string>
#include <vector>

namespace platform {

class FontFinder {
  public:
    static constexpr const char* ENVIRONMENT_VARIABLE = "BREACHLINE_FONT";
    static constexpr const char* SYSTEM_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* SYSTEM_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* SYSTEM_FONT_DIR = "/usr/share/fonts";

    // Paths to try for the regular face, best first, without duplicates. The
    // configured path and the variable are listed even when missing, so that
    // the caller can warn about them; the rest only when the file exists.
    static std::vector<std::string> RegularCandidates(const std::string& configured,
                                                      const char* fromEnvironment,
                                                      const std::string& fontDir = SYSTEM_FONT_DIR);
    // The bold face that goes with a regular one ("X.ttf" -> "X-Bold.ttf",
    // DejaVu's own bold for DejaVu); empty when there is none and bold has to
    // be synthesised.
    static std::string BoldFor(const std::string& regular);
    // Every .ttf file under dir, upright faces before bold and italic ones,
    // each group in name order.
    static std::vector<std::string> TrueTypeFilesUnder(const std::string& dir);
};

}  // namespace platform
