// The game kept across a real restart of the program: one run plays and
// quits, the next one starts on the same data folder and shows the board.
#include <gtest/gtest.h>

#include <string>

#include "RunGame.h"

namespace {

// Each test plays scripted headless runs one after another on a single temporary data folder, so
// whatever a later run shows must have come through the saved store. Game time is passed in as a
// start time, which lets twenty minutes away cost no real waiting. Runs write JSON dumps, and the
// tests compare those once the processes have ended.
constexpr double START = 1798027200.0;

std::string PlayRun(const TempDir& dir, double startTime, const std::string& script,
                    const std::string& name) {
    // The cast drops the decimals that std::to_string would print for a double. The data folder
    // name is fixed, so runs sharing one TempDir continue the same game.
    const GameRun run =
        RunGame("--headless --start-time " + std::to_string(static_cast<long long>(startTime)) +
                " --data-dir " + dir.File("data") + " --script " + dir.Write(name, script));
    // EXPECT rather than ASSERT, since a fatal gtest assertion cannot sit in a function that
    // returns a value; the caller carries on after a failed run.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run.output;
}

}  // namespace

TEST(Restart, TheBoardTheSocketsAndTheTimeAwayComeBack) {
    TempDir dir;
    PlayRun(dir, START,
            "wait 1\n"
            "tap @buy\n"
            "tap @buy\n"
            "wait 0.5\n"
            "drag @cell:0 @socket:0\n"
            "wait 2\n"
            "dump " +
                dir.File("before.json") +
                "\n"
                "quit\n",
            "play.txt");
    // Twenty minutes later.
    PlayRun(dir, START + 1200,
            "wait 2\n"
            "dump " +
                dir.File("after.json") + "\n",
            "look.txt");
    const auto before = ReadJson(dir.File("before.json"));
    const auto after = ReadJson(dir.File("after.json"));
    // ReadJson gives a discarded value for an absent or broken dump, and this stops the test
    // before such a value is indexed.
    ASSERT_TRUE(before.is_object() && after.is_object());

    // Two weapons were bought and the one on cell 0 was dragged away, which leaves cell 1 to
    // compare.
    for (int cell : {1}) {
        SCOPED_TRACE(cell);
        const auto& was = before["cells"][cell]["piece"];
        const auto& is = after["cells"][cell]["piece"];
        ASSERT_TRUE(was.is_object());
        ASSERT_TRUE(is.is_object()) << after["cells"].dump();
        EXPECT_EQ(is["level"], was["level"]);
        EXPECT_EQ(is["durability"], was["durability"]);
    }
    EXPECT_TRUE(after["cells"][0]["piece"].is_null()) << "its weapon went to the firing line";
    const auto& socketed = after["sockets"][0]["weapon"];
    ASSERT_TRUE(socketed.is_object()) << after["sockets"].dump();
    EXPECT_EQ(socketed["level"], before["sockets"][0]["weapon"]["level"]);
    EXPECT_TRUE(socketed["shooting"].get<bool>()) << "started again";

    // The firing line kept shooting while the game was closed.
    const auto panels = after["panels"];
    EXPECT_NE(std::find(panels.begin(), panels.end(), "offline"), panels.end()) << panels.dump();
    EXPECT_GT(after["offline"]["value"].get<double>(), 0);
    EXPECT_LT(socketed["durability"].get<int>(), before["sockets"][0]["weapon"]["durability"].get<int>())
        << "and wore for it";
}

TEST(Restart, AnOfferLeftUnclaimedIsMadeAgain) {
    TempDir dir;
    PlayRun(dir, START,
            "tap @buy\n"
            "wait 0.2\n"
            "drag @cell:0 @socket:0\n"
            "wait 1\n"
            "quit\n",
            "play.txt");
    // Starting at 1230 below puts the next run only 30 seconds after this one began, so the offer
    // has to outlast a run that never claimed it.
    PlayRun(dir, START + 1200, "wait 2\nquit\n", "ignore.txt");  // the offer is shown, and left
    PlayRun(dir, START + 1230,
            "wait 2\n"
            "dump " +
                dir.File("later.json") +
                "\n"
                "tap @offline.claim\n"
                "dump " +
                dir.File("claimed.json") + "\n",
            "claim.txt");
    const auto later = ReadJson(dir.File("later.json"));
    const auto claimed = ReadJson(dir.File("claimed.json"));
    EXPECT_GT(later["offline"]["value"].get<double>(), 0) << "offered again";
    // No wait separates the first dump from the claim, so the balance should rise by the offer
    // alone, within half a coin.
    EXPECT_NEAR(claimed["balances"]["coin"].get<double>(),
                later["balances"]["coin"].get<double>() + later["offline"]["value"].get<double>(), 0.5);
}
