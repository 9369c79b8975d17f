#include <gtest/gtest.h>

#include <string>

#include "bot/BotBrain.h"

namespace {

constexpr int LEVELS = 40;

// Four guns of `gunLevel` firing, and a spare of `spareLevel` on an
// otherwise empty board, with `reached` the highest level unlocked.
BotView Line(int gunLevel, int spareLevel, int reached) {
    BotView v;
    v.unlockedLevel = reached;
    v.prices.assign(LEVELS, 1e30);
    v.rubyPrices.assign(LEVELS, 1e9);
    for (int i = 0; i < 4; ++i) {
        BotView::Socket s;
        s.index = i;
        s.weapon = BotView::Piece{100 + i, false, gunLevel, 1000, 1000, true};
        v.sockets.push_back(s);
        v.visible.insert("socket:" + std::to_string(i));
    }
    for (int i = 0; i < 12; ++i) {
        BotView::Cell c;
        c.index = i;
        if (i == 0) c.piece = BotView::Piece{i + 1, false, spareLevel, 1000, 1000, false};
        v.cells.push_back(c);
    }
    return v;
}

}  // namespace

TEST(BotBrain, ABetterSpareTakesTheWeakestGunsSocketOnlyWhenTheGunHasFallenBehind) {
    struct Case {
        const char* what;
        int gun, spare, reached;
        bool replaced;
    };
    const Case cases[] = {
        // Below the top the spares near it are on their way to the next level.
        {"below the top, a gun close behind", 27, 28, 31, false},
        {"below the top, a gun far behind", 20, 28, 31, true},
        // At the top nothing merges on: every better spare fires.
        {"at the top, four levels behind", 36, 40, 40, true},
        {"at the top, one level behind", 39, 40, 40, true},
        {"at the top, all top guns", 40, 40, 40, false},
    };
    for (const Case& c : cases) {
        BotBrain brain(false);
        const BotBrain::Action a = brain.Decide(Line(c.gun, c.spare, c.reached));
        const bool replaced = a.kind == BotBrain::Action::Kind::Tap && a.from.rfind("socket:", 0) == 0;
        EXPECT_EQ(replaced, c.replaced) << c.what << ": " << a.from << " (" << a.why << ")";
    }
}
