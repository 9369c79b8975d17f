#pragma once
// The game's command line.
#include <optional>
#include <string>

#include "bot/BotOptions.h"

struct Options {
    std::string dataDir;  // empty: the default folder
    bool headless = false;
    std::string script;      // a file of test-interface commands
    std::string scriptText;  // its contents, read at parse time
    std::string screenshot;  // take one picture after start-up (or after the script) and exit
    std::optional<unsigned> seed;
    std::optional<double> startTime;  // wall clock at start for scripted runs (local seconds since 1970)
    std::string assets;               // the assets folder; empty: found next to the binary
    bool verbose = false;
    std::string renderer;  // an SDL render driver; empty: the cheapest one here
    // The scene the run starts in: 0 the intro, 1 the home scene. A player's
    // run starts with the intro; scripted runs (and tests) start at home
    // unless --intro asks for the intro.
    int startScene = 1;
    // --export FILE / --import FILE: write the saved game to a file, or
    // replace it with one, and exit.
    std::string exportFile;
    std::string importFile;
    // --bot: the game plays itself headless and reports how it went.
    std::optional<BotOptions> bot;
};

class CommandLine {
  public:
    // Parses argv. On --help / --version, or on an error (unknown option, a file
    // that cannot be read), prints and returns the exit code to end with.
    static std::optional<Options> Parse(int argc, char** argv, int& exitCode);
};
