// The device clock set back and forward by hours and days, while the game
// runs and while it is closed. Nothing crashes, nothing is paid out twice or
// taken back, a boost or the bonus socket never stays open longer than it
// was bought for, and the daily reset comes only with a later day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunGame.h"
#include "SaveAudit.h"
#include "store/CPrefStore.h"
#include "store/ClockGuard.h"

namespace {

constexpr long long START = 1798027200;  // 2026-12-23 12:00 local
constexpr long long HOUR = 3600;
constexpr long long DAY = 24 * HOUR;

// Weapons bought and shooting, the speed boost bought, the bonus socket
// opened with a video: everything that runs on the clock is running.
const char* SET_UP =
    "wait 1\ntap @buy\ntap @buy\nwait 0.6\ndrag @cell:0 @socket:0\nwait 1.1\n"
    "tap @speed\ntap @speed.buy\nkey back\nwait 1.1\n"
    "tap @socket:4\ntap @unlock.watch\nwait 8\n";

class ClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(EditStore(Data(), [](platform::KeyValueStore&) {
            CPrefStore::SetFloat("coin", 1000);
            CPrefStore::SetFloat("ruby", 30);
            CPrefStore::SetBool("wheel_fortune_unlock", true);
        }));
    }

    std::string Data() const { return dir.File("data"); }

    // Runs `script` from `wall`; each "dump NAME" in it writes NAME.json in
    // the temp folder, returned in order.
    std::vector<nlohmann::json> Play(long long wall, const std::string& script,
                                     const std::vector<std::string>& dumps) {
        std::string text = script;
        for (const auto& name : dumps) {
            const std::string token = "dump " + name + "\n";
            const auto at = text.find(token);
            EXPECT_NE(at, std::string::npos) << name;
            if (at != std::string::npos)
                text.replace(at, token.size(), "dump " + dir.File(name + ".json") + "\n");
        }
        const GameRun run = RunGame("--headless --start-time " + std::to_string(wall) + " --data-dir " +
                                    Data() + " --script " + dir.Write("script.txt", text));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::vector<nlohmann::json> out;
        for (const auto& name : dumps) out.push_back(ReadJson(dir.File(name + ".json")));
        return out;
    }

    static double Wall(const nlohmann::json& d) { return d["time"]["wall"].get<double>(); }
    static double BoostLeft(const nlohmann::json& d) { return d["speedBoost"]["remaining"].get<double>(); }
    static double SocketLeft(const nlohmann::json& d) {
        return std::max(0.0, d["bonusSocketEnd"].get<double>() - Wall(d));
    }
    static bool SocketOpen(const nlohmann::json& d) { return d["sockets"][4]["unlocked"].get<bool>(); }

    // Coins only come in here (nothing is bought after the set-up): the
    // balance and the lifetime total never go down, whatever the clock does.
    static void ExpectNothingTakenBack(const nlohmann::json& before, const nlohmann::json& after) {
        for (const char* kind : {"balances", "totals"}) {
            for (const char* currency : {"coin", "ruby"}) {
                EXPECT_GE(after[kind][currency].get<double>(), before[kind][currency].get<double>() - 1e-3)
                    << kind << " " << currency;
            }
        }
    }

    TempDir dir;
};

TEST_F(ClockTest, SetBackOrForwardWhileTheGameRuns) {
    const auto d = Play(START,
                        std::string(SET_UP) +
                            "dump running\n"
                            "clock -7200\nwait 1\ndump twoHoursBack\n"
                            "clock -172800\nwait 1\ndump twoDaysBack\n"
                            "clock +259200\nwait 1\ndump threeDaysOn\n"
                            "clock -259200\nwait 1\ndump backAgain\n"
                            "wait 5\ndump later\n",
                        {"running", "twoHoursBack", "twoDaysBack", "threeDaysOn", "backAgain", "later"});
    for (const auto& dump : d) ASSERT_TRUE(dump.is_object());
    const auto& running = d[0];
    ASSERT_TRUE(running["speedBoost"]["running"].get<bool>()) << running["speedBoost"];
    ASSERT_TRUE(SocketOpen(running)) << running["sockets"][4];
    ASSERT_GT(BoostLeft(running), 100);
    ASSERT_GT(SocketLeft(running), 100);

    // Set back: what is left runs on as it did, one second later.
    for (int i : {1, 2}) {
        SCOPED_TRACE(i == 1 ? "two hours back" : "two days back");
        EXPECT_NEAR(BoostLeft(d[i]), BoostLeft(d[i - 1]) - 1, 0.5) << d[i]["speedBoost"];
        EXPECT_NEAR(SocketLeft(d[i]), SocketLeft(d[i - 1]) - 1, 0.5);
        EXPECT_TRUE(SocketOpen(d[i]));
    }
    // Set forward: the time passed, the boost and the bonus socket ran out.
    const auto& on = d[3];
    EXPECT_FALSE(on["speedBoost"]["running"].get<bool>());
    EXPECT_EQ(BoostLeft(on), 0);
    EXPECT_FALSE(SocketOpen(on));
    EXPECT_TRUE(on["sockets"][4]["weapon"].is_null()) << "the gun came back from the bonus socket";
    // And set back again, nothing that ran out opens again.
    for (int i : {4, 5}) {
        EXPECT_FALSE(d[i]["speedBoost"]["running"].get<bool>()) << d[i]["speedBoost"];
        EXPECT_FALSE(SocketOpen(d[i]));
    }
    for (size_t i = 1; i < d.size(); ++i) ExpectNothingTakenBack(d[i - 1], d[i]);
    EXPECT_GT(d[5]["totals"]["coin"].get<double>(), running["totals"]["coin"].get<double>())
        << "the weapons kept shooting and paying throughout";
}

TEST_F(ClockTest, SetBackOrForwardWhileTheGameIsClosed) {
    const auto closing = Play(START, std::string(SET_UP) + "wait 10\ndump closing\nquit\n", {"closing"})[0];
    ASSERT_TRUE(closing.is_object());
    ASSERT_TRUE(SocketOpen(closing));
    const double boostLeft = BoostLeft(closing);
    const double socketLeft = SocketLeft(closing);
    ASSERT_GT(boostLeft, 60);
    // Today's videos partly used up.
    const auto useVideos = [this] {
        ASSERT_TRUE(EditStore(Data(), [](platform::KeyValueStore&) {
            CPrefStore::SetInt("speed_watch_count", 1);
            CPrefStore::SetInt("wheel_watch_count", 2);
        }));
    };
    useVideos();

    // Opened again with the clock a day behind: what was left is still left,
    // nothing is paid for the "time away", and it is no new day.
    const auto back = Play(START - DAY, "wait 1\ndump back\n", {"back"})[0];
    ASSERT_TRUE(back.is_object());
    EXPECT_NEAR(BoostLeft(back), boostLeft - 1, 1.5) << back["speedBoost"];
    EXPECT_NEAR(SocketLeft(back), socketLeft - 1, 1.5);
    EXPECT_TRUE(SocketOpen(back));
    EXPECT_EQ(back["panels"], nlohmann::json::array()) << "no offer for time away";
    EXPECT_EQ(back["offline"]["value"], 0);
    ExpectNothingTakenBack(closing, back);
    EXPECT_EQ(back["store"]["speed_watch_count"], "1");
    EXPECT_EQ(back["store"]["wheel_watch_count"], "2");

    // Three days on: the boost and the socket ran out while closed, the time
    // away is paid (for what the weapon could still fire), and a new day
    // brings the videos back.
    const auto on = Play(START + 3 * DAY, "wait 2\ndump on\nkey back\ndump claimed\n", {"on", "claimed"});
    ASSERT_TRUE(on[0].is_object());
    EXPECT_FALSE(on[0]["speedBoost"]["running"].get<bool>());
    EXPECT_FALSE(SocketOpen(on[0]));
    const double paid = on[0]["offline"]["value"].get<double>();
    EXPECT_GT(paid, 0);
    EXPECT_LE(paid, 30 * 3 + 1) << "never more than the weapon's shots left can earn";
    EXPECT_NEAR(on[1]["balances"]["coin"].get<double>(), on[0]["balances"]["coin"].get<double>() + paid, 0.5);
    EXPECT_EQ(on[0]["store"]["speed_watch_count"], "3");
    EXPECT_EQ(on[0]["store"]["wheel_watch_count"], "3");
    ExpectNothingTakenBack(back, on[0]);

    // A day back from there is an earlier day: no second reset.
    useVideos();
    const auto again = Play(START + 2 * DAY, "wait 1\ndump again\n", {"again"})[0];
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["store"]["speed_watch_count"], "1");
    EXPECT_EQ(again["store"]["wheel_watch_count"], "2");
    EXPECT_EQ(again["store"]["last_played_day"], on[0]["store"]["last_played_day"]);
    EXPECT_EQ(again["offline"]["value"], 0);
    ExpectNothingTakenBack(on[1], again);
}

}  // namespace

namespace {

// A clock before 1970 (a dead battery), and stored times ahead of any clock
// the game has seen: none of it may give a boost or the bonus socket away.
TEST_F(ClockTest, AClockBefore1970OrStampsFromTheFutureGiveNothingForFree) {
    const auto early = Play(-100000, "wait 1\ndump early\n", {"early"})[0];
    ASSERT_TRUE(early.is_object());
    EXPECT_FALSE(early["speedBoost"]["running"].get<bool>());
    EXPECT_FALSE(SocketOpen(early));

    ASSERT_TRUE(EditStore(Data(), [](platform::KeyValueStore&) {
        CPrefStore::SetDouble("speed_x2_time", START + 400 * DAY);
        CPrefStore::SetDouble("bonus_slot_time", START + 400 * DAY);
        CPrefStore::SetDouble("offline_earning_time", START + 10 * DAY);
        CPrefStore::DeleteKey(ClockGuard::SEEN_KEY);
    }));
    const auto ahead = Play(START, "wait 1\ndump ahead\n", {"ahead"})[0];
    ASSERT_TRUE(ahead.is_object());
    EXPECT_LE(ahead["speedBoost"]["remaining"].get<double>(), ClockGuard::MAX_END_AHEAD);
    for (const char* key : {"speed_x2_time", "bonus_slot_time"}) {
        EXPECT_LE(std::stod(ahead["store"][key].get<std::string>()), START + 1 + ClockGuard::MAX_END_AHEAD)
            << key;
    }
    EXPECT_LE(std::stod(ahead["store"]["offline_earning_time"].get<std::string>()), START + 2.0)
        << "a stamp of something that happened cannot lie ahead";
}

}  // namespace
