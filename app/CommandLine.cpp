#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#ifndef BL_VERSION
#define BL_VERSION "dev"
#endif

std::optional<Options> CommandLine::Parse(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Breachline: merge weapons, fill the firing line, break the wall."};
    cli.set_version_flag("--version", std::string("breachline ") + BL_VERSION);
    cli.add_option("--data-dir", o.dataDir, "Folder for the saved game (default: $XDG_DATA_HOME/breachline)");
    cli.add_flag("--headless", o.headless, "No window and no sound; fake clocks; runs as fast as it can");
    cli.add_option("--script", o.script, "Play a file of timed test-interface commands (see README)");
    cli.add_option("--screenshot", o.screenshot, "Save a PNG of the screen after start-up (or the script) and exit");
    cli.add_option("--seed", o.seed, "Seed for everything random");
    cli.add_option("--start-time", o.startTime, "Wall clock at start for scripted runs, local seconds since 1970");
    cli.add_option("--assets", o.assets, "Folder of the game's assets");
    cli.add_flag("--verbose", o.verbose, "Print the debug log");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        exitCode = cli.exit(e);
        return std::nullopt;
    } catch (const CLI::CallForVersion& e) {
        exitCode = cli.exit(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::cerr << "breachline: " << e.what() << " (try --help)\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (!o.script.empty()) {
        std::error_code ec;
        std::ifstream in(o.script, std::ios::binary);
        std::ostringstream text;
        const bool readable = std::filesystem::is_regular_file(o.script, ec) && in;
        if (readable) text << in.rdbuf();
        if (!readable || in.bad()) {
            std::cerr << "breachline: cannot read the script " << o.script << "\n";
            exitCode = 2;
            return std::nullopt;
        }
        o.scriptText = text.str();
    }
    if (!o.screenshot.empty() && o.headless) {
        std::cerr << "breachline: --screenshot needs the window backend (use SDL_VIDEODRIVER=offscreen, not --headless)\n";
        exitCode = 2;
        return std::nullopt;
    }
    exitCode = 0;
    return o;
}
