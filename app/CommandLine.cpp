/*
 * Turns the argument list into one Options value for App::Main, or into an exit code when the run
 * ends here. CLI11 writes the values into the options and a few locals by reference while it
 * parses. After that the script file is read into memory, combinations that the parser was not
 * told about are refused, and the bot's settings are gathered into a BotOptions. The start scene
 * is chosen last because it depends on the headless flag, which the bot turns on.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#ifndef BL_VERSION
// App.cpp has the same fallback for the version it hands to AnalyticsManager, so change both
// together.
#define BL_VERSION "dev"
#endif

// An empty result does not always mean failure: --help and --version also end here, with exit code
// 0. Bad arguments and an unreadable script give 2. App::Main returns exitCode unchanged as the
// process exit code.
std::optional<Options> CommandLine::Parse(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Breachline: merge weapons, fill the firing line, break the wall."};
    cli.set_version_flag("--version", std::string("breachline ") + BL_VERSION);
    cli.add_option("--data-dir", o.dataDir, "Folder for the saved game (default: $XDG_DATA_HOME/breachline)");
    cli.add_flag("--headless", o.headless, "No window and no sound; fake clocks; runs as fast as it can");
    cli.add_option("--script", o.script, "Play a file of timed test-interface commands (see README)");
    cli.add_option("--screenshot", o.screenshot,
                   "Save a PNG of the screen after start-up (or the script) and exit");
    // Left unset, it lets App::Start choose: 1 for a scripted run, so that it repeats, and a
    // random seed for a player.
    cli.add_option("--seed", o.seed, "Seed for everything random");
    cli.add_option("--start-time", o.startTime,
                   "Wall clock at start for scripted runs, local seconds since 1970");
    cli.add_option("--assets", o.assets, "Folder of the game's assets");
    cli.add_flag("--verbose", o.verbose, "Print the debug log");
    // SDL 2's render drivers; which of them a build has is only known once
    // SDL runs, and one it lacks falls back with a warning.
    cli.add_option(
           "--renderer", o.renderer,
           "Draw with this SDL renderer instead of the cheapest one here: software, opengl, opengles2, "
           "opengles, direct3d, direct3d11, direct3d12, metal")
        ->check(CLI::IsMember({"software", "opengl", "opengles2", "opengles", "direct3d", "direct3d11",
                               "direct3d12", "metal"}));
    bool intro = false, skipIntro = false;
    auto* introFlag =
        cli.add_flag("--intro", intro, "Start in the intro scene (scripted runs start at home)");
    auto* skipFlag = cli.add_flag("--skip-intro", skipIntro, "Start in the home scene, without the intro");
    // CLI11 records an exclusion on both options, so one call covers either order on the command
    // line.
    introFlag->excludes(skipFlag);
    // The bot (see README, "The bot").
    bool bot = false, watchVideos = false;
    // These locals are bound by reference and must outlive cli.parse. Their initial values remain
    // when the option is not given.
    std::string play = "30m", breaks, out, idle, policy = "normal";
    auto* exportOption =
        cli.add_option("--export", o.exportFile, "Write the saved game to FILE (readable JSON) and exit");
    auto* importOption = cli.add_option(
        "--import", o.importFile,
        "Replace the saved game by FILE (made by --export) and exit; a bad file changes nothing");
    exportOption->excludes(importOption);
    // Exclusion by name looks the option up at once and throws if it is not registered yet, so
    // --script and --screenshot have to be added before this point.
    exportOption->excludes("--script")->excludes("--screenshot");
    importOption->excludes("--script")->excludes("--screenshot");
    auto* botFlag = cli.add_flag("--bot", bot, "Let the bot play the game headless and report how it went");
    cli.add_option("--play", play, "Bot: game time to play, e.g. 30m, 5h, 1h30m (default 30m)")
        ->needs(botFlag);
    cli.add_flag("--watch-videos", watchVideos, "Bot: take the video offers (the stand-in completes them)")
        ->needs(botFlag);
    cli.add_option("--breaks", breaks, "Bot: leave the game now and then, EVERY/AWAY (default 30m/1h)")
        ->expected(0, 1)
        ->default_str("30m/1h")
        ->needs(botFlag);
    cli.add_option("--idle", idle,
                   "Bot: every 30m of play from 30m on, touch nothing for this long, e.g. 10m")
        ->needs(botFlag);
    cli.add_option("--policy", policy,
                   "Bot: normal, or exploit (sell every weapon merged above the buy button)")
        ->check(CLI::IsMember({"normal", "exploit"}))
        ->needs(botFlag);
    cli.add_option("--out", out,
                   "Bot: folder for the report, the samples and the curve (default: a new temp folder)")
        ->needs(botFlag);
    botFlag->excludes("--script")->excludes("--screenshot")->excludes(exportOption)->excludes(importOption);
    try {
        // Help and version requests arrive as exceptions derived from ParseError, so their
        // handlers must come before the general one or they would end as errors with code 2.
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
        // Opening a directory can succeed as a stream, so the file type is checked as well.
        const bool readable = std::filesystem::is_regular_file(o.script, ec) && in;
        if (readable) text << in.rdbuf();
        if (!readable || in.bad()) {
            std::cerr << "breachline: cannot read the script " << o.script << "\n";
            exitCode = 2;
            return std::nullopt;
        }
        // Only the text is kept; App::Main parses it into commands after Start, so a mistake in
        // the script is reported then.
        o.scriptText = text.str();
    }
    if (!o.screenshot.empty() && o.headless) {
        std::cerr << "breachline: --screenshot needs the window backend (use SDL_VIDEODRIVER=offscreen, not "
                     "--headless)\n";
        exitCode = 2;
        return std::nullopt;
    }
    // Headless, nothing but a script ever ends the run.
    if (o.headless && o.script.empty() && !bot) {
        std::cerr << "breachline: --headless needs --script FILE (the commands to play; see --help)\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (bot) {
        BotOptions b;
        b.watchVideos = watchVideos;
        b.outDir = out;
        b.exploit = policy == "exploit";
        // Without --seed the default in BotOptions stands.
        if (o.seed) b.seed = *o.seed;
        // A length of time for `option`, or a line on stderr and exit code 2.
        const auto duration = [&exitCode](const char* option, const std::string& text, const char* example) {
            const auto seconds = BotOptions::ParseDuration(text);
            if (!seconds) {
                std::cerr << "breachline: " << option << " wants a length of time such as " << example
                          << ", not \"" << text << "\"\n";
                exitCode = 2;
            }
            return seconds;
        };
        const auto seconds = duration("--play", play, "30m or 5h");
        if (!seconds) return std::nullopt;
        b.playSeconds = *seconds;
        // The count tells a bare --breaks, which means 30m/1h, from one that was not given at all;
        // the text may be empty in both cases.
        if (cli.count("--breaks") > 0) {
            b.breaks = true;
            if (!b.ParseBreaks(breaks.empty() ? "30m/1h" : breaks)) {
                std::cerr << "breachline: --breaks wants EVERY/AWAY such as 30m/1h, not \"" << breaks
                          << "\"\n";
                exitCode = 2;
                return std::nullopt;
            }
        }
        if (cli.count("--idle") > 0) {
            const auto idleFor = duration("--idle", idle, "10m");
            if (!idleFor) return std::nullopt;
            b.idleFor = *idleFor;
        }
        // The bot plays on fake clocks, as fast as the machine goes.
        o.headless = true;
        o.bot = b;
    }
    const bool scripted = o.headless || !o.script.empty() || !o.screenshot.empty();
    // An explicit --intro wins even in a scripted run. Otherwise --script alone gives 1, --bot
    // gives 1 through the headless flag set above, and a plain start gives 0.
    o.startScene = intro ? 0 : (skipIntro || scripted) ? 1 : 0;
    exitCode = 0;
    return o;
}
