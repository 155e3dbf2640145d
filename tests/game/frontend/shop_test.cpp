/*
 * Checks the two gun shops, the fifteen-item store and the shop of five special guns, and the
 * turning gun on display. Each test sets coins and purchases in the preferences, opens a shop
 * through the menu and presses its buttons, then compares the labels on screen with what was
 * saved. Showing an item, buying it and taking it into use are separate steps, and the tests keep
 * them apart. Refusals must leave the store as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/gun_selection.h"
#include "game/frontend/gun_name.h"
#include "game/frontend/item_selection.h"
#include "game/state/keys.h"
#include "menu_fixture.h"

namespace frontend_test {
namespace {

constexpr const char* kShop = "GunSelection";
// Items count from 0 and their objects from 1, so item 3 has its label under gun_4.
std::string gun_label(int item) { return "GunSelection/Grid/gun_" + std::to_string(item + 1) + "/price"; }

class ItemShop : public MenuTest {
 protected:
  item_selection& shop() { return get<item_selection>(kShop); }
  // The prices come from the shop itself, so the tests hold when they change. An item outside the
  // list throws.
  int price(int item) { return shop().item_val.at(static_cast<size_t>(item)); }
  void open_shop() {
    open_menu();
    press("Canvas/MainMenu/shop");
  }
};

TEST_F(ItemShop, FirstItemIsAlwaysOwnedAndTheOthersShowTheirPrices) {
  start_menu();
  EXPECT_EQ(prefs().get(keys::BuyItem(1)), 1);
  EXPECT_EQ(text(gun_label(0)), "IN USE");
  // Item 0 is left out because it is owned from the start and shows no price.
  for (int i = 1; i < 15; ++i) EXPECT_EQ(text(gun_label(i)), std::to_string(price(i))) << "item " << i;
  EXPECT_TRUE(active("GunSelection/select"));
  EXPECT_FALSE(active("GunSelection/buyBtn"));
}

TEST_F(ItemShop, PricesRiseWithTheGunsPower) {
  start_menu();
  ASSERT_EQ(shop().item_val.size(), 15u);
  for (int i = 1; i < 15; ++i) EXPECT_GT(price(i), price(i - 1)) << "item " << i;
}

TEST_F(ItemShop, OnlyTheOwnedItemChosenLastIsInUseTheOtherOwnedOnesReadOwned) {
  prefs().set(keys::BuyItem(3), 1);
  prefs().set(keys::BuyItem(5), 1);
  // Item 4 is the one bought with BuyItem(5). Items 0 and 2 are owned as well but not in use.
  prefs().set(keys::SelectIem, 4);
  open_shop();
  auto labels = [&] {
    std::vector<std::string> v;
    for (int i = 0; i < 6; ++i) v.push_back(text(gun_label(i)));
    return v;
  };
  EXPECT_EQ(labels(), (std::vector<std::string>{"OWNED", std::to_string(price(1)), "OWNED", std::to_string(price(3)), "IN USE",
                                                std::to_string(price(5))}));
  // Choosing an item already owned takes it into use at once, with no further press.
  press("GunSelection/Grid/gun_3");
  EXPECT_EQ(text(gun_label(2)), "IN USE");
  EXPECT_EQ(text(gun_label(4)), "OWNED");
  press("GunSelection/Grid/gun_2");  // not owned: what is in use stays
  EXPECT_EQ(text(gun_label(2)), "IN USE");
}

TEST_F(ItemShop, ShowingAGunNotOwnedOffersBuyBesideNextAndKeepsTheGunInUse) {
  open_shop();
  press("GunSelection/Grid/gun_4");
  // The key must be absent: a missing one and a stored 0 could both read as item 0.
  EXPECT_FALSE(prefs().has(keys::SelectIem)) << "a gun not owned is not taken into use";
  EXPECT_EQ(text(gun_label(0)), "IN USE");
  // The counter follows the item shown, here index 3 for gun_4, and not the item in use.
  EXPECT_EQ(item_selection::item_counter, 3);
  EXPECT_TRUE(active("GunSelection/buyBtn"));
  EXPECT_TRUE(active("GunSelection/select")) << "NEXT stays, with the gun in use";
  EXPECT_TRUE(active("GunSelection/Display/item_4"));
  EXPECT_FALSE(active("GunSelection/Display/item_1"));
  EXPECT_TRUE(active("GunSelection/GunStats/stats_4"));
  EXPECT_TRUE(active("GunSelection/Grid/gun_4/highlight"));
  EXPECT_FALSE(active("GunSelection/Grid/gun_1/highlight"));

  press("GunSelection/Grid/gun_1");
  // Going back to the first gun does write its 0, because that gun is owned.
  EXPECT_EQ(prefs().get(keys::SelectIem), 0);
  EXPECT_FALSE(active("GunSelection/buyBtn"));
  EXPECT_TRUE(active("GunSelection/select"));
}

TEST_F(ItemShop, AnItemIndexOutsideTheShopIsRefusedWithoutTouchingTheStore) {
  open_shop();
  // 15 is the first index past the fifteen items, and -1 is the one before the first.
  shop().SelectGun(15);
  shop().SelectGun(-1);
  EXPECT_FALSE(prefs().has(keys::SelectIem));
  EXPECT_EQ(item_selection::item_counter, 0);
}

TEST_F(ItemShop, ExactBalanceBuysTheItemAndLeavesNoCoins) {
  open_shop();
  press("GunSelection/Grid/gun_4");
  // The balance equals the price, the smallest that may buy. The item must be shown first, since
  // the buy button acts on the item shown.
  prefs().set(keys::TotalCash, price(3));
  press("GunSelection/buyBtn");
  EXPECT_EQ(prefs().get(keys::TotalCash), 0);
  EXPECT_EQ(prefs().get(keys::BuyItem(4)), 1);
  EXPECT_EQ(text(gun_label(3)), "IN USE");
  EXPECT_EQ(text(gun_label(0)), "OWNED");
  EXPECT_EQ(text("Overlay/TopBar/coins/coin_text"), "0");
  EXPECT_FALSE(active("GunSelection/buyBtn"));
  EXPECT_TRUE(active("GunSelection/select"));
  EXPECT_FALSE(active("GunSelection/not_enough_cash"));
}

TEST_F(ItemShop, ShortBalanceShowsTheMessageForTwoSecondsAndWritesNothing) {
  open_shop();
  press("GunSelection/Grid/gun_6");
  // One coin short, the largest balance that must still be refused.
  prefs().set(keys::TotalCash, price(5) - 1);
  press("GunSelection/buyBtn");
  EXPECT_TRUE(active("GunSelection/not_enough_cash"));
  run_for(1.0);
  press("GunSelection/buyBtn");  // a second refusal does not extend the message
  // 1.95 s after the first refusal the message is still up, and at 2.05 s it is gone. Had the
  // second refusal restarted the two seconds, it would have stayed until 3 s.
  run_for(0.95);
  EXPECT_TRUE(active("GunSelection/not_enough_cash"));
  run_for(0.1);
  EXPECT_FALSE(active("GunSelection/not_enough_cash"));
  EXPECT_EQ(prefs().get(keys::TotalCash), price(5) - 1);
  EXPECT_FALSE(prefs().has(keys::BuyItem(6)));
}

TEST_F(ItemShop, BuyingAnOwnedItemIsIgnored) {
  open_shop();
  prefs().set(keys::TotalCash, 100000);
  // Item 0 is shown when the shop opens and is owned, so the coins must stay although they would
  // be enough.
  shop().buy_item();
  EXPECT_EQ(prefs().get(keys::TotalCash), 100000);
}

TEST_F(ItemShop, NextOpensTheMapScreenAndOnlyHidesTheShopsDrawing) {
  open_shop();
  press("GunSelection/Grid/gun_3");
  // This also starts the two seconds after which the message goes, and that is still pending when
  // the shop is hidden.
  press("GunSelection/buyBtn");  // refused: no coins
  shop().SelectGun(0);
  press("GunSelection/select");
  // The canvas is switched off but the object stays active. Deactivating it could leave the
  // message up for the next visit.
  EXPECT_FALSE(shop_drawn());
  EXPECT_TRUE(active("Canvas/MapSelection"));
  run_frames(1);
  EXPECT_EQ(text(kTitle), "MAP SELECTION");
  EXPECT_TRUE(active("GunSelection/Display/item_1"));
  // Hidden, it keeps running: its delayed call still hides the message.
  run_for(2.1);
  EXPECT_FALSE(active("GunSelection/not_enough_cash"));
}

constexpr const char* kGunShop = "Canvas/GunShop";
// Guns count from 1 here, so five_gun(2, "buy") gives Canvas/GunShop/gun_2/buy.
std::string five_gun(int k, const char* part) { return std::string(kGunShop) + "/gun_" + std::to_string(k) + "/" + part; }

class FiveGunShop : public MenuTest {
 protected:
  // A one-object scene takes the place of the range, since these tests ask for nothing but its
  // name.
  void SetUp() override { add_scene("game_play", R"({"objects": [{"name": "Range"}]})"); }
  void open_shop(int coins) {
    // Written before the menu opens, so the balance is there when the shop starts and first shows
    // it.
    prefs().set(keys::TotalCash, coins);
    open_menu();
    press("Canvas/MainMenu/special_guns");
    run_frames(1);
  }
};

TEST_F(FiveGunShop, ShowsTheBalanceAndOwnedGunsWhenItStarts) {
  prefs().set(keys::UnlockGun(2), 1);
  open_shop(750);
  EXPECT_EQ(text("Canvas/GunShop/coins/value"), "750");
  EXPECT_TRUE(active(five_gun(2, "owned")));
  EXPECT_FALSE(active(five_gun(2, "buy")));
  EXPECT_TRUE(active(five_gun(1, "buy")));
  EXPECT_FALSE(active(five_gun(1, "owned")));
}

// The third gun costs 2500, so the balance is one coin short.
TEST_F(FiveGunShop, GunThreeWith2499CoinsIsRefusedForTwoSeconds) {
  open_shop(2499);
  press(five_gun(3, "buy"));
  EXPECT_TRUE(active("Canvas/GunShop/not_enough_cash"));
  EXPECT_EQ(prefs().get(keys::TotalCash), 2499);
  EXPECT_FALSE(prefs().has(keys::UnlockGun(3)));
  run_for(1.95);
  EXPECT_TRUE(active("Canvas/GunShop/not_enough_cash"));
  run_for(0.1);
  EXPECT_FALSE(active("Canvas/GunShop/not_enough_cash"));
}

struct GunCase {
  int gun;
  int price;
};

// Runs the same purchase for each gun with exactly its price, so a wrong price fails either as a
// refusal or as coins left over.
class FiveGunPurchase : public FiveGunShop, public ::testing::WithParamInterface<GunCase> {};

TEST_P(FiveGunPurchase, ExactBalanceBuysTheGun) {
  open_shop(GetParam().price);
  press(five_gun(GetParam().gun, "buy"));
  EXPECT_EQ(prefs().get(keys::TotalCash), 0);
  EXPECT_EQ(prefs().get(keys::UnlockGun(GetParam().gun)), 1);
  EXPECT_EQ(text("Canvas/GunShop/coins/value"), "0");
  EXPECT_TRUE(active(five_gun(GetParam().gun, "owned")));
  EXPECT_FALSE(active(five_gun(GetParam().gun, "buy")));
}

INSTANTIATE_TEST_SUITE_P(Prices, FiveGunPurchase,
                         ::testing::Values(GunCase{1, 1000}, GunCase{2, 1500}, GunCase{3, 2500}, GunCase{4, 3000},
                                           GunCase{5, 5000}));

TEST_F(FiveGunShop, OwnedGunsAndNumbersOutsideOneToFiveAreIgnored) {
  prefs().set(keys::UnlockGun(1), 1);
  // Twice the price of the dearest gun, so nothing here can be refused for lack of coins.
  open_shop(10000);
  auto& shop = get<gun_selection>(kGunShop);
  shop.buy_Gun(1);
  // 0 and 6 lie just outside the five guns on either side.
  shop.buy_Gun(0);
  shop.buy_Gun(6);
  EXPECT_EQ(prefs().get(keys::TotalCash), 10000);
  EXPECT_FALSE(active("Canvas/GunShop/not_enough_cash"));
}

TEST_F(FiveGunShop, TryInRangeLoadsThePracticeRangeFourSecondsLater) {
  open_shop(0);
  press("Canvas/GunShop/try_out");
  // The scene must still be the menu at 3.9 s and have changed by 4.1 s.
  run_for(3.9);
  EXPECT_EQ(scene_name(), "main_menu");
  run_for(0.2);
  EXPECT_EQ(scene_name(), "game_play");
}

class GunDisplay : public fl::testing::AppTest {};

TEST_F(GunDisplay, TurnsByItsAnglesEveryFrameWhateverTheFrameTime) {
  add_scene("display", R"({"objects": [{"name": "gun", "components": [{"type": "gun_name", "yAngle": 2}]}]})");
  start("display");
  // Three frames of 2 degrees make 6. Were the angle taken as a speed per second, 0.3 s would give
  // 0.6.
  app->run_frames(3, 0.1);
  EXPECT_NEAR(object("gun")->transform.local_rotation.euler_degrees().y, 6.0f, 1e-3f);
}

}  // namespace
}  // namespace frontend_test
