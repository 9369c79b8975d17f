/*
 * Drives the weapon shop through the running home scene and checks what its rows show, which of
 * them can be bought, what a purchase does and how the list scrolls. A test sets its balance, then
 * opens the shop at a chosen unlocked level, and only then reads rows or sends taps and wheel
 * events. Rows are compared with the weapon template of the same index, so both lists must keep
 * the same order. Expected prices and figures are run through a TrimNumberText of their own, which
 * keeps the tests independent of how numbers are shortened.
 */
#include <gtest/gtest.h>

#include "economy/ShopDialog.h"
#include "economy/TrimNumberText.h"
#include "economy/WeaponItem.h"
#include "home/SessionFixture.h"
#include "platform/Camera.h"
#include "platform/Label.h"
#include "platform/Sprite.h"
#include "shell/MyButton.h"
#include "store/Const.h"

using Dravik::Utils;

class ShopDialogTest : public SessionFixture {
  protected:
    ShopDialog& Shop() { return *Home().shop; }
    WeaponItem& Row(int i) { return *Shop().weaponItems.at(static_cast<size_t>(i)); }
    // Opens the shop as the player would, for a given highest level reached.
    void OpenShopAt(int unlockedLevel) {
        Utils::SetUnlockedWeaponLevel(unlockedLevel);
        Home().ShowShopDialog();
        ASSERT_TRUE(Open("shop"));
    }
    // A row counts as offered only when it shows the template's normal art and also has a price
    // text. A locked row fails on the art, since it wears lockedArt instead.
    bool Offered(int i) {
        return Row(i).weapon->art == Home().weaponTemplates[static_cast<size_t>(i)].art &&
               !Row(i).price->text.empty();
    }
};

TEST_F(ShopDialogTest, EveryLevelBelowTheHighestReachedIsOffered) {
    struct Case {
        int unlocked;
        int offered;  // rows 0 .. offered - 1
    };
    // The number offered is one less than the unlocked level, but at least one: level 5 offers
    // rows 0 to 3, while level 1 still offers row 0.
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{5, 4}, Case{9, 8}}) {
        SCOPED_TRACE(c.unlocked);
        OpenShopAt(c.unlocked);
        ASSERT_EQ(Shop().weaponItems.size(), Home().weaponTemplates.size());
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(Offered(i), i < c.offered) << "row " << i;
            // A locked row must give nothing away: locked art, a question mark for the damage
            // figure and no currency icon.
            if (i >= c.offered) {
                EXPECT_EQ(Row(i).weapon->art, Home().weaponTemplates[static_cast<size_t>(i)].lockedArt);
                EXPECT_EQ(Row(i).dpsText->GetText(), "?");
                EXPECT_FALSE(Row(i).currency->IsActiveSelf());
            }
        }
        // The shop is closed before the next case, so each level is checked on a fresh opening.
        Home().CloseShop();
    }
}

TEST_F(ShopDialogTest, TheTopLevelsArePricedInRubies) {
    // Level 8 offers seven rows, 0 to 6, which is why the loop stops at 6. That takes in both
    // sides of the switch to rubies: 0 to 4 cost coins, 5 and 6 cost rubies.
    OpenShopAt(8);
    ASSERT_EQ(Const::RUBY_WEAPON_INDEX, 5) << "set again when the shop is built";
    for (int i = 0; i <= 6; ++i) {
        const bool ruby = i >= 5;
        EXPECT_EQ(Row(i).IsRubyPriced(), ruby) << "row " << i;
        EXPECT_EQ(Row(i).currency->art, ruby ? "ruby" : "coin") << "row " << i;
        const float price = ruby ? Utils::GetPriceRuby(i) : Utils::GetPrice(i);
        TrimNumberText expected("x", 10);
        expected.SetText(CPrefStore::FloatToText(price));
        EXPECT_EQ(Row(i).price->GetText(), expected.GetText()) << "row " << i;
    }
}

TEST_F(ShopDialogTest, ARowBecomesBuyableTheMomentTheBalanceCoversIt) {
    // Relies on row 0 costing more than 10 coins and no more than the 110 held after the credit.
    SetCoins(10);
    OpenShopAt(1);
    EXPECT_FALSE(Row(0).IsBuyable());
    EXPECT_FALSE(Row(0).price->text.empty()) << "the price shows all the same";
    const float before = Coins();
    // The shop is not reopened after the credit, so the row has to pick up the new balance while
    // it is on screen.
    CurrencyController::CreditBalance(CurrencyController::COIN, 100);
    EXPECT_TRUE(Row(0).IsBuyable()) << "refreshed by the credit";
    EXPECT_FLOAT_EQ(Coins(), before + 100);
}

TEST_F(ShopDialogTest, BuyingPutsACrateOnTheBoardAndTheShopStaysOpen) {
    SetCoins(1000);
    OpenShopAt(3);  // rows 0 and 1 on offer
    // Read before the tap, because buying raises the price of that weapon; the coins spent must
    // match the old price, the row afterwards the new one.
    const float price = Utils::GetPrice(1);
    Tap("shop.buy:1");
    EXPECT_TRUE(Open("shop"));
    EXPECT_FLOAT_EQ(Coins(), 1000 - price);
    MilitaryCrate* crate = Cell(0).GetCrate();
    ASSERT_NE(crate, nullptr) << "a crate, not a weapon";
    EXPECT_EQ(crate->weaponIndex, 1);
    EXPECT_GT(Utils::GetPrice(1), price);
    TrimNumberText expected("x", 10);
    expected.SetText(CPrefStore::FloatToText(Utils::GetPrice(1)));
    EXPECT_EQ(Row(1).price->GetText(), expected.GetText()) << "the row shows the new price";
}

// Ten coins do not cover row 0, so the tap must leave the board, the balance and the toasts
// untouched.
TEST_F(ShopDialogTest, AButtonThatCannotBeUsedBuysNothing) {
    SetCoins(10);
    OpenShopAt(1);
    Tap("shop.buy:0");
    EXPECT_TRUE(Cell(0).IsEmpty());
    EXPECT_FLOAT_EQ(Coins(), 10);
    EXPECT_TRUE(Toasts().empty()) << "not even refused: the button takes no touch";
}

TEST_F(ShopDialogTest, TheRowsShowTheirLevelsFigures) {
    OpenShopAt(4);
    const WeaponTemplate& t = Home().weaponTemplates[2];
    TrimNumberText dps("x", 10), eps("x", 10);
    // Both figures are per second: the template's amount for one shot divided by the seconds
    // between shots. Damage is first fixed to one decimal, earnings go in as plain float text, and
    // the label then rounds either one.
    dps.SetText(TrimNumberText::FormatFixed(t.damage / t.speed, 1));
    eps.SetText(CPrefStore::FloatToText(t.earnings / t.speed));
    EXPECT_EQ(Row(2).dpsText->GetText(), dps.GetText());
    EXPECT_EQ(Row(2).epsText->GetText(), eps.GetText());
    // A number below 1000 gets no suffix, but the label still stores the empty bold pair after it,
    // so the raw text has to include it.
    EXPECT_EQ(Row(2).durabilityText->GetText(), std::to_string(t.maxDurability) + "<b></b>");
}

TEST_F(ShopDialogTest, TheListScrollsAndHidesWhatIsOutOfItsWindow) {
    OpenShopAt(1);
    const int last = static_cast<int>(Shop().weaponItems.size()) - 1;
    EXPECT_TRUE(Row(0).IsActiveSelf());
    EXPECT_FALSE(Row(last).IsActiveSelf());
    // Far beyond any list length, so this lands on the end only because SetScroll clamps the
    // offset.
    Shop().SetScroll(1e9f);
    EXPECT_TRUE(Row(last).IsActiveSelf()) << "scrolled to the end";
    EXPECT_FALSE(Row(0).IsActiveSelf());
    Shop().SetScroll(-50);
    EXPECT_FLOAT_EQ(Shop().Scroll(), 0) << "no further than the top";
}

// A notch of the wheel is a row, wherever the mouse is over the list (a row's
// buy button included), and the list stops at both ends.
TEST_F(ShopDialogTest, TheWheelScrollsTheList) {
    OpenShopAt(6);
    using K = platform::InputEvent::Kind;
    // Wheel events carry canvas coordinates, so the button's world position is converted first.
    const platform::Vec2 button =
        platform::Camera::ToCanvas(platform::Layer::UI, Row(1).buyBtn->WorldPosition());
    Send({K::Wheel, button, -2});
    EXPECT_FLOAT_EQ(Shop().Scroll(), 2 * ShopDialog::ROW_STEP) << "turned towards the player: later rows";
    // Fractions of a notch count too: 2 rows down less 0.5 leaves 1.5 rows.
    Send({K::Wheel, {540, 1500}, 0.5f});
    EXPECT_FLOAT_EQ(Shop().Scroll(), 1.5f * ShopDialog::ROW_STEP);
    // Three notches up from 1.5 rows would give -1.5, which is held at 0.
    Send({K::Wheel, {540, 1500}, 3});
    EXPECT_FLOAT_EQ(Shop().Scroll(), 0) << "no further than the top";
    Send({K::Wheel, {540, 1500}, -1000});
    const int last = static_cast<int>(Shop().weaponItems.size()) - 1;
    EXPECT_TRUE(Row(last).IsActiveSelf()) << "scrolled to the end";
    // The end offset is taken from the dialog itself, so one more notch down can be shown to
    // change nothing.
    const float end = Shop().Scroll();
    Send({K::Wheel, {540, 1500}, -1});
    EXPECT_FLOAT_EQ(Shop().Scroll(), end);
}
