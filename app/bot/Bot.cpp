/*
 * Plays the game without a window and reports how the run went. Run prepares the folders, launches
 * the App and then loops: it dumps the scene, reads the dump into a BotView, lets Note record what
 * changed, asks the brain for an action and carries it out. Idle spells and breaks cut into that
 * loop, and a break may replace the App with a new one. Finish writes the report from what Note
 * and the brain have gathered. Times are in seconds of game time summed over all launches, so time
 * away is not part of them.
 */
#include "bot/Bot.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "App.h"
#include "bot/BotChart.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

// The files the game keeps in its data folder: what a fresh run may remove.
bool IsGameFile(const fs::path& file) {
    const std::string name = file.filename().string();
    // With a start position of 0, rfind tests for a prefix only.
    return name.rfind("prefs", 0) == 0 || name.rfind("analytics", 0) == 0;
}

bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc | std::ios::binary);
    out << text;
    // Closed before the test, because buffered text may not reach the disk until then and a full
    // disk would go unnoticed.
    out.close();
    if (!out) {
        std::cerr << "bot: could not write " << path.string() << "\n";
        return false;
    }
    return true;
}

// The guide's end is not on screen as such (the hints just stop); the
// report takes it from the saved progress. The bot never acts on this.
bool GuideDone(const nlohmann::json& dump) {
    if (const auto guide = dump.find("guide"); guide != dump.end() && guide->is_object()) {
        // A boolean here settles the answer, even when it is false; the stored flag below is read
        // only when there is none.
        if (const auto done = guide->find("done"); done != guide->end() && done->is_boolean()) return *done;
    }
    const auto store = dump.find("store");
    if (store == dump.end() || !store->is_object()) return false;
    const auto flag = store->find("wheel_fortune_unlock");
    if (flag == store->end() || !flag->is_string()) return false;
    const std::string value = *flag;
    return value == "1" || value == "true" || value == "True";
}

}  // namespace

// Members are initialised in the order the class declares them, so bot_ has to be declared before
// brain_ and random_, which read it.
Bot::Bot(Options options)
    : options_(std::move(options)),
      bot_(options_.bot.value_or(BotOptions{})),
      brain_(bot_.watchVideos),
      random_(bot_.seed) {
    nextBreak_ = bot_.breakEvery;
}

Bot::~Bot() = default;

double Bot::ThinkTime() {
    // Drawn from the seeded generator, so the same seed gives the same series of pauses.
    return std::uniform_real_distribution<double>(0.35, 0.65)(random_);
}

bool Bot::PrepareFolders() {
    std::error_code ec;
    if (bot_.outDir.empty()) {
        std::string pattern = (fs::temp_directory_path(ec) / "breachline-bot-XXXXXX").string();
        // mkdtemp replaces the six X characters in place and creates the folder, so pattern holds
        // the real path afterwards.
        if (!mkdtemp(pattern.data())) {
            std::cerr << "bot: could not make an output folder under " << fs::temp_directory_path(ec) << "\n";
            return false;
        }
        bot_.outDir = pattern;
    }
    fs::create_directories(bot_.outDir, ec);
    if (ec) {
        std::cerr << "bot: could not make the output folder " << bot_.outDir << ": " << ec.message() << "\n";
        return false;
    }
    // The bot plays a game of its own, never the player's saved one, and
    // every run starts from a new game unless a data folder is given.
    if (options_.dataDir.empty()) {
        // The folder may be left from an earlier run with the same output folder. Just the game's
        // own files directly inside it are removed; other files and subfolders stay.
        dataDir_ = (fs::path(bot_.outDir) / "data").string();
        if (fs::is_directory(dataDir_, ec)) {
            for (const auto& entry : fs::directory_iterator(dataDir_, ec)) {
                if (entry.is_regular_file(ec) && IsGameFile(entry.path())) fs::remove(entry.path(), ec);
            }
        }
    } else {
        dataDir_ = options_.dataDir;
    }
    return true;
}

// Starts an App on the bot's data folder with the wall clock at wallStart. Run uses it for the
// first start and TakeBreak for later ones, so PrepareFolders must have set dataDir_ before. On
// failure app_ is left null, which is how Run notices a restart that did not work.
bool Bot::Launch(double wallStart) {
    Options o = options_;
    o.headless = true;
    o.dataDir = dataDir_;
    o.startTime = wallStart;
    // Scene 0 is the intro, so play begins directly in the home scene.
    o.startScene = 1;
    o.script.clear();
    o.scriptText.clear();
    o.screenshot.clear();
    app_ = std::make_unique<App>(o);
    int exitCode = 0;
    if (!app_->Start(exitCode)) {
        app_.reset();
        return false;
    }
    // The brain is kept across launches and its counts go into the final report, so it is told
    // about each new start instead of being rebuilt.
    brain_.OnRestart();
    // A player takes a moment to look at the screen after the game opens
    // (the saved guns start up one after another meanwhile).
    app_->Advance(SETTLE);
    return true;
}

// Returns 1 when the folders or a launch fail, or when the run logged any warning, and 0
// otherwise. Missed targets are reported but do not change the result.
int Bot::Run() {
    if (!PrepareFolders()) return 1;
    warningsAtStart_ = platform::Log::WarningCount();
    if (!Launch(options_.startTime.value_or(DEFAULT_START))) return 1;
    std::cout << fmt::format("bot: playing {} of game time (seed {}{}, {}, {}) into {}\n",
                             BotOptions::FormatDuration(bot_.playSeconds), bot_.seed,
                             bot_.exploit ? ", farming the trash" : "",
                             bot_.watchVideos ? "watching videos" : "no videos",
                             bot_.breaks ? fmt::format("a break of {} every {}",
                                                       BotOptions::FormatDuration(bot_.breakAway),
                                                       BotOptions::FormatDuration(bot_.breakEvery))
                                         : "no breaks",
                             bot_.outDir)
              << std::flush;
    BotView view;
    double now = 0;
    while (true) {
        const nlohmann::json dump = app_->CurrentScene().Dump().Build();
        view = BotView::Read(dump);
        // A new App counts its game time from its own start, so the time of earlier ones is added:
        // closed after 1800 s and 20 s into the next launch gives 1820.
        now = played_ + view.gameTime;
        Note(view, dump, now);
        // Tested after Note, so the last state is recorded too. The small tolerance keeps a
        // rounding error in the summed time from causing one more pass.
        if (now >= bot_.playSeconds - 1e-6) break;
        if (app_->QuitRequested()) {
            std::cerr << "bot: the game quit by itself after " << BotOptions::FormatDuration(now) << "\n";
            break;
        }
        // An idle spell is started only if it fits completely before the end: with 300 s left, one
        // of 600 s is skipped and normal play goes on.
        if (bot_.idleFor > 0 && now >= nextIdle_ && now + bot_.idleFor <= bot_.playSeconds) {
            StayIdle(now);
            nextIdle_ += BotOptions::IDLE_EVERY;
            continue;
        }
        if (bot_.breaks && now >= nextBreak_) {
            TakeBreak();
            nextBreak_ += bot_.breakEvery;
            // A failed restart leaves no App to read from, so the run ends here without a report.
            if (!app_) return 1;
            continue;
        }
        const BotBrain::Action action = bot_.exploit ? exploit_.Decide(view, brain_) : brain_.Decide(view);
        const BotBrain::Tally& tally = brain_.Counts();
        // The brain's counts only tell totals, so a purchase shows as a rise over the last total
        // seen.
        if (const int spends = tally.boostsBought + tally.spinsBought; spends > rubySpends_) {
            rubySpends_ = spends;
            record_.RubySpend(now);
        }
        // Idle actions in a row form one stretch: idle at 100, 102 and 104, then busy at 106, is
        // recorded as 100 to 106. A negative idleSince_ means that no stretch is open.
        if (action.idle) {
            if (idleSince_ < 0) idleSince_ = now;
        } else if (idleSince_ >= 0) {
            record_.Idle(idleSince_, now);
            idleSince_ = -1;
        }
        if (options_.verbose)
            std::cout << fmt::format("bot {:>9}: {}\n", BotOptions::FormatDuration(now), action.why);
        if (action.kind == BotBrain::Action::Kind::Wait) {
            // The wait is cut to the time left, so the run does not go past playSeconds.
            app_->Advance(std::min(action.seconds, std::max(0.0, bot_.playSeconds - now)));
        } else {
            Act(action);
        }
    }
    // A stretch still open when the loop ends has had no busy action to close it.
    if (idleSince_ >= 0) record_.Idle(idleSince_, now);
    Finish(view, now);
    const int warnings = platform::Log::WarningCount() - warningsAtStart_;
    return warnings > 0 ? 1 : 0;
}

void Bot::Act(const BotBrain::Action& action) {
    // Marks the next change of the coin total as a refund; Note reads the mark on the following
    // pass and clears it.
    refundAction_ = action.to == "trash" || action.from == "reload.dismantle";
    const bool done = action.kind == BotBrain::Action::Kind::Tap
                          ? app_->Tap({action.from, {}})
                          : app_->Drag({action.from, action.fromPoint}, {action.to, action.toPoint});
    if (!done) {
        // The brain only names what it saw; a miss means a name changed.
        if (++misses_ <= 10) {
            // The first ten misses are printed, while misses_ goes on counting for the report.
            std::cerr << "bot: no object named @" << action.from
                      << (action.to.empty() ? "" : " or @" + action.to) << " (" << action.why << ")\n";
        }
    }
    // Time moves on after a miss as well, so a target that cannot be found does not hold the loop
    // at the same moment forever.
    app_->Advance(ThinkTime());
}

double Bot::RawEarningPerSec() const {
    const nlohmann::json dump = app_->CurrentScene().Dump().Build();
    const auto perSecond = dump.find("perSecond");
    if (perSecond == dump.end() || !perSecond->is_object()) return 0;
    return perSecond->value("earningPerSec", 0.0);
}

void Bot::StayIdle(double now) {
    // The spell counts as idle time from its beginning. The stretch stays open until Run sees the
    // next busy action.
    if (idleSince_ < 0) idleSince_ = now;
    app_->Advance(bot_.idleFor);
    const nlohmann::json dump = app_->CurrentScene().Dump().Build();
    const BotView view = BotView::Read(dump);
    IdleCheck check{played_ + view.gameTime, 0, 0};
    for (const BotView::Socket& socket : view.sockets) {
        // Locked sockets count for neither number. With 8 unlocked and 2 of them empty or broken,
        // the check says 6 of 8.
        if (socket.locked) continue;
        ++check.open;
        if (socket.weapon && !socket.broken) ++check.firing;
    }
    idleChecks_.push_back(check);
    // The check was just added, so its number starts at 1 and matches its place in the list.
    std::ofstream(fs::path(bot_.outDir) / fmt::format("idle-{}.json", idleChecks_.size())) << dump.dump(1);
    std::cout << fmt::format("bot {:>9}: left alone for {}: {} of {} sockets still firing\n",
                             BotOptions::FormatDuration(check.at), BotOptions::FormatDuration(bot_.idleFor),
                             check.firing, check.open)
              << std::flush;
}

void Bot::TakeBreak() {
    ++breaksTaken_;
    // Pace and pending pay must be read before the break: the pay is the rise of the pending
    // value, and the pace tells what the same time in play would have earned. At 50 coins/s, 600 s
    // away compares with 30000 coins, so a pay of 15000 is a share of 50 %.
    const double pace = RawEarningPerSec();
    const double pendingBefore = BotView::Read(app_->CurrentScene().Dump().Build()).offlineValue;
    const auto notePay = [&] {
        const double paid = BotView::Read(app_->CurrentScene().Dump().Build()).offlineValue - pendingBefore;
        breakPays_.push_back({bot_.breakAway, std::max(0.0, paid), pace * bot_.breakAway});
    };
    // Odd breaks go to the background and even ones close the game, so both ways of being away get
    // exercised.
    if (breaksTaken_ % 2 == 1) {
        // The game goes to the background and comes back.
        app_->Pause(true);
        // The clock moves while the game is paused, so the time away is already there when it
        // resumes.
        app_->MoveWallClock(bot_.breakAway);
        app_->Pause(false);
        notePay();
        return;
    }
    // The game is closed and started again later.
    if (options_.verbose) {
        app_->CurrentScene().Dump().Write(
            (fs::path(bot_.outDir) / fmt::format("before-break-{}.json", breaksTaken_)).string());
    }
    const double wall = app_->WallNow();
    // Has to be added while the old App still exists, since its game time goes with it.
    played_ += BotView::Read(app_->CurrentScene().Dump().Build()).gameTime;
    app_->Quit();
    // The old App is gone before the next one opens the same data folder.
    app_.reset();
    if (!Launch(wall + bot_.breakAway)) {
        std::cerr << "bot: the game did not start again after a break\n";
        return;
    }
    // The lambda holds app_ by reference, so it now reads the new App and compares it with the
    // value from the old one.
    notePay();
}

void Bot::SomethingNew(double now) {
    // Measures the gap since the last news: with news at 100, 400 and 500, the longest stretch is
    // 300, starting at 100.
    if (now - lastNew_ > longestStretch_) {
        longestStretch_ = now - lastNew_;
        longestStretchAt_ = lastNew_;
    }
    lastNew_ = now;
}

void Bot::Note(const BotView& view, const nlohmann::json& dump, double now) {
    // This has to come first, since it clears the per-run values that the rest of the method
    // compares with.
    if (view.runs > runs_) {
        // A breach: a new run from the first wall, with the medals it gained.
        runs_ = view.runs;
        runTimes_.push_back(now - runStart_);
        runStart_ = now;
        // Walls add up over the runs: after 12 in the first run, the third wall of the second
        // counts as 15.
        wallsBefore_ += wallLevel_;
        wallLevel_ = 0;
        bestWeapon_ = 1;
        std::cout << fmt::format("bot {:>9}: breach {}: run of {}, {} medals now\n",
                                 BotOptions::FormatDuration(now), runs_,
                                 BotOptions::FormatDuration(runTimes_.back()), view.medals)
                  << std::flush;
    }
    // The list gets one entry per run. While its size equals the number of finished runs, the
    // current one has no entry yet.
    if (view.breachOpen && lastWallTimes_.size() == static_cast<size_t>(runs_))
        lastWallTimes_.push_back(now - runStart_);
    // The claim of the away panel is the only jump of the total while it is open.
    if (awayPanel_ && lastExact_ >= 0) awayPaid_ += std::max(0.0, view.exactCoins - lastExact_);
    if (refundAction_ && lastExact_ >= 0) refunds_ += std::max(0.0, view.exactCoins - lastExact_);
    refundAction_ = false;
    // Updated after the comparisons above, which need the panel state and the total of the pass
    // before.
    awayPanel_ = view.IsOpen("offline");
    lastExact_ = view.exactCoins;
    if (view.medals > medals_) SomethingNew(now);
    medals_ = view.medals;
    // The best level went back to 1 at a breach, so reaching a level again in a new run counts as
    // news.
    if (view.unlockedLevel > bestWeapon_) {
        bestWeapon_ = view.unlockedLevel;
        SomethingNew(now);
    }
    // Past the last wall the same wall comes back, and each one broken
    // still counts (the breach's count says how many). The record counts
    // the walls of every run.
    const int level = std::max({wallLevel_, view.wallLevel, view.bonusLevel, view.wallsBroken});
    if (level > wallLevel_) SomethingNew(now);
    wallLevel_ = level;
    record_.SeeWall(now, wallsBefore_ + wallLevel_);
    // Each bonus panel is a wall broken, also the last wall coming back.
    if (view.bonusShown && !bonusSeen_) record_.WallBroken(now);
    // Remembering the last state makes a panel that stays open over several passes count once.
    bonusSeen_ = view.bonusShown;
    if (guideDoneAt_ < 0 && GuideDone(dump)) {
        guideDoneAt_ = now;
        std::cout << fmt::format("bot {:>9}: the guide is done\n", BotOptions::FormatDuration(now))
                  << std::flush;
    }
    if (now >= nextSample_) {
        record_.Add(SampleOf(view, now));
        // Samples keep to a fixed grid even after a long jump. With a step of 60, a sample taken
        // at 130 puts the next at 180, and the points missed in between are not made up.
        nextSample_ = std::floor(now / SAMPLE_EVERY) * SAMPLE_EVERY + SAMPLE_EVERY;
    }
    if (now >= nextProgress_) {
        std::cout << fmt::format(
                         "bot {:>9}: wall {}, weapon {}, {:.4g} coins/s, {:.4g} coins, {:.0f} rubies{}\n",
                         BotOptions::FormatDuration(now), wallLevel_, view.unlockedLevel, view.earningPerSec,
                         view.coins, view.rubies, runs_ > 0 ? fmt::format(", run {}", runs_ + 1) : "")
                  << std::flush;
        nextProgress_ = std::floor(now / PROGRESS_EVERY) * PROGRESS_EVERY + PROGRESS_EVERY;
    }
}

BotRecord::Sample Bot::SampleOf(const BotView& view, double now) const {
    // The values fill the first seven fields by position, so their order has to follow the
    // declaration of Sample.
    BotRecord::Sample sample{now,
                             wallsBefore_ + wallLevel_,
                             view.unlockedLevel,
                             view.earningPerSec,
                             view.damagePerSec,
                             view.coins,
                             view.rubies};
    // Pay for time away is taken out, so this reflects coins gained while playing; refunds are
    // still inside and go along separately.
    sample.earned = view.exactCoins - awayPaid_;
    sample.refunds = refunds_;
    sample.run = runs_;
    sample.boost = view.boostRunning;
    // Each socket adds 1 or 0: it counts when it is unlocked and holds a weapon that is not
    // broken.
    for (const BotView::Socket& s : view.sockets) sample.firing += s.weapon && !s.broken && !s.locked;
    return sample;
}

Bot::AchievementPace Bot::PaceOf(const nlohmann::json& achievements) {
    AchievementPace pace;
    const auto list = achievements.value("list", nlohmann::json::array());
    pace.count = static_cast<int>(list.size());
    for (const auto& a : list) {
        // An achievement without a time has not been reached: it is part of the count but adds no
        // wait.
        if (a.contains("reachedAt") && a["reachedAt"].is_number())
            pace.times.push_back(a["reachedAt"].get<double>());
    }
    // The waits are gaps between neighbours, so the times must be in order. Times of 300, 100 and
    // 900 give waits of 100, 200 and 600, the longest starting at 300. The time after the last one
    // is not counted.
    std::sort(pace.times.begin(), pace.times.end());
    double last = 0;
    for (double t : pace.times) {
        if (t - last > pace.longestWait) {
            pace.longestWait = t - last;
            pace.waitFrom = last;
        }
        last = t;
    }
    return pace;
}

void Bot::Finish(const BotView& view, double now) {
    // Makes the curve reach the end of the run and ensures at least one sample, which the back()
    // call further down relies on.
    if (record_.Samples().empty() || record_.Samples().back().time < now) {
        record_.Add(SampleOf(view, now));
    }
    nlohmann::json achievements = nlohmann::json::object();
    // Has to be read before the App is closed below.
    if (app_)
        achievements = app_->CurrentScene().Dump().Build().value("achievements", nlohmann::json::object());
    const AchievementPace pace = PaceOf(achievements);
    SomethingNew(now);  // the stretch still open at the end counts too
    if (app_) {
        // The last screen, for a closer look at how the run ended.
        app_->CurrentScene().Dump().Write((fs::path(bot_.outDir) / "final-state.json").string());
        app_->Quit();
        app_.reset();
    }
    // Counted after the App has closed, so warnings raised while quitting are included.
    const int warnings = platform::Log::WarningCount() - warningsAtStart_;
    const BotBrain::Tally& t = brain_.Counts();
    double gapAt = 0;
    const double firstHours = 5 * 3600;
    const double wallGap = record_.LongestWallGap(firstHours, &gapAt);

    const std::string table = record_.Table(record_.LongestIdle());
    std::string summary;
    summary += fmt::format("guide done:         {}\n",
                           guideDoneAt_ >= 0 ? "at " + BotOptions::FormatDuration(guideDoneAt_) : "no");
    summary += fmt::format("longest wall wait:  {} (from {}, first 5 h)\n",
                           BotOptions::FormatDuration(wallGap), BotOptions::FormatDuration(gapAt));
    summary +=
        fmt::format("longest idle:       {} (from {})\n", BotOptions::FormatDuration(record_.LongestIdle()),
                    BotOptions::FormatDuration(record_.LongestIdleAt()));
    summary +=
        fmt::format("bought:             {} weapons, {} boosts, {} spins, {} reloads, {} ruby weapons\n",
                    t.weaponsBought, t.boostsBought, t.spinsBought, t.reloadsBought, t.rubyWeapons);
    summary += fmt::format("boosts and spins:   {} in the first hour, {} in the first 5 h, longest wait {}\n",
                           record_.RubySpends(3600), record_.RubySpends(firstHours),
                           BotOptions::FormatDuration(record_.LongestRubyWait(firstHours)));
    summary += fmt::format("also:               {} merges, {} sold, {} dismantled, {} videos, {} breaks\n",
                           t.merges, t.trashed, t.dismantled, t.videos, breaksTaken_);
    // The average is the whole play time over the number reached: 12 in 7200 s is one every 600 s.
    // With none reached a dash avoids dividing by zero.
    summary += fmt::format(
        "achievements:       {} of {}, one every {} (longest wait {}, from {})\n", pace.times.size(),
        pace.count, pace.times.empty() ? "-" : BotOptions::FormatDuration(now / pace.times.size()),
        BotOptions::FormatDuration(pace.longestWait), BotOptions::FormatDuration(pace.waitFrom));
    nlohmann::json idles = nlohmann::json::array();
    // Starts at 1, the highest possible share, and falls to the worst check. A check with no open
    // socket has no share and is passed over.
    double worstIdle = 1;
    for (const IdleCheck& c : idleChecks_) {
        idles.push_back({{"at", c.at}, {"firing", c.firing}, {"sockets", c.open}});
        if (c.open > 0) worstIdle = std::min(worstIdle, static_cast<double>(c.firing) / c.open);
    }
    if (!idleChecks_.empty()) {
        summary += fmt::format(
            "left alone:         {} times for {}, at worst {:.0f} % of the sockets still firing\n",
            idleChecks_.size(), BotOptions::FormatDuration(bot_.idleFor), 100 * worstIdle);
    }
    nlohmann::json pays = nlohmann::json::array();
    std::string payText;
    for (const BreakPay& b : breakPays_) {
        // A break taken with no income has nothing to compare with, so its share is 0.
        const double share = b.played > 0 ? b.paid / b.played : 0;
        pays.push_back({{"away", b.away}, {"paid", b.paid}, {"played", b.played}, {"share", share}});
        payText += fmt::format("{}{:.0f} %", payText.empty() ? "" : ", ", 100 * share);
    }
    if (!breakPays_.empty()) {
        summary +=
            fmt::format("time away paid:     {} of the same time at the firing line's pace\n", payText);
    }
    std::string runText;
    for (const double t : runTimes_) runText += (runText.empty() ? "" : ", ") + BotOptions::FormatDuration(t);
    summary += fmt::format("breaches:           {} ({} medals){}{}\n", runs_, medals_,
                           runText.empty() ? "" : "; runs of ", runText);
    std::string lastWallText;
    for (const double t : lastWallTimes_)
        lastWallText += (lastWallText.empty() ? "" : ", ") + BotOptions::FormatDuration(t);
    if (!lastWallText.empty())
        summary += fmt::format("last wall fell:     after {} of each run\n", lastWallText);
    const BotRecord::HourlyFall fall = record_.WorstHourlyFall();
    summary += fmt::format(
        "income:             an hour's coins fell at most {:.0f} % from the hour before, within a run{}\n",
        100 * fall.fall, fall.fall > 0 ? " (the hour to " + BotOptions::FormatDuration(fall.at) + ")" : "");
    summary += fmt::format("longest stretch:    {} with no new wall, weapon level or medal (from {})\n",
                           BotOptions::FormatDuration(longestStretch_),
                           BotOptions::FormatDuration(longestStretchAt_));
    if (bot_.exploit) summary += fmt::format("farmed:             {} merged weapons sold\n", exploit_.Sold());
    summary += fmt::format("faults:             {} warnings, {} missed targets\n", warnings, misses_);
    std::cout << "\n"
              << table << "\n"
              << summary << "files:              " << bot_.outDir << "\n"
              << std::flush;

    const fs::path out(bot_.outDir);
    const std::string title =
        fmt::format("Breachline bot{}: {} of play, seed {}, {}{}", bot_.exploit ? " farming the trash" : "",
                    BotOptions::FormatDuration(now), bot_.seed,
                    bot_.watchVideos ? "watching videos" : "no videos", bot_.breaks ? ", with breaks" : "");
    // A file that cannot be written prints an error, and the ones after it are still tried.
    WriteFile(out / "curve.svg", BotChart::Svg(record_.Samples(), title));
    WriteFile(out / "progress.csv", record_.Csv());
    WriteFile(out / "report.md", "# " + title + "\n\n" + table + "\n```\n" + summary + "```\n");
    nlohmann::json walls = nlohmann::json::object();
    // The keys run over the walls of every run, in the same running count that Note gave to the
    // record.
    for (int level = 1; level <= wallsBefore_ + wallLevel_; ++level)
        walls[std::to_string(level)] = record_.WallReachedAt(level);
    // A guide that was not finished gives a null guideDoneAt here, not the internal negative mark.
    const nlohmann::json json = {
        {"gameTime", now},
        {"seed", bot_.seed},
        {"watchVideos", bot_.watchVideos},
        {"breaks", breaksTaken_},
        {"wallLevel", wallLevel_},
        {"wallsBroken", wallsBefore_ + wallLevel_},
        {"breaches", runs_},
        {"medals", medals_},
        {"runTimes", runTimes_},
        {"lastWallTimes", lastWallTimes_},
        {"worstHourlyFall", fall.fall},
        {"worstHourlyFallAt", fall.at},
        {"awayPaid", awayPaid_},
        {"earned", record_.Samples().back().earned},
        {"refunds", refunds_},
        {"policy", bot_.exploit ? "exploit" : "normal"},
        {"farmSold", exploit_.Sold()},
        {"longestStretch", longestStretch_},
        {"longestStretchAt", longestStretchAt_},
        {"weaponLevel", view.unlockedLevel},
        {"coinsPerSec", view.earningPerSec},
        {"coins", view.coins},
        {"rubies", view.rubies},
        {"guideDoneAt", guideDoneAt_ >= 0 ? nlohmann::json(guideDoneAt_) : nlohmann::json()},
        {"longestIdle", record_.LongestIdle()},
        {"longestWallWait", wallGap},
        {"wallReachedAt", walls},
        {"warnings", warnings},
        {"missedTargets", misses_},
        {"bought",
         {{"weapons", t.weaponsBought},
          {"boosts", t.boostsBought},
          {"spins", t.spinsBought},
          {"reloads", t.reloadsBought},
          {"rubyWeapons", t.rubyWeapons}}},
        {"videos", t.videos},
        {"idleChecks", idles},
        {"breakPay", pays},
        {"rubySpendsFirstHour", record_.RubySpends(3600)},
        {"longestRubyWait", record_.LongestRubyWait(firstHours)},
        {"achievements",
         {{"reached", pace.times.size()},
          {"count", pace.count},
          {"reachedAt", pace.times},
          {"longestWait", pace.longestWait}}}};
    WriteFile(out / "summary.json", json.dump(2) + "\n");
}
