// The player's guns in the shipped mission scenes: the fourteen slots are the item shop's guns with
// the specifications the shop shows, and the HUD's gun button cycles through the ones bought.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/frontend/gun_stats.h"
#include "game/objects/mission_weapon.h"
#include "game/objects/mission_weapon_list.h"
#include "game/state/keys.h"
#include "support/app_test.h"

namespace {

constexpr int kSlots = 14;

// The figures by which a shop item and a mission slot are compared. Equality is exact, floats
// included, so both sides must hold the very same numbers; the stream operator makes a failed
// comparison readable.
struct GunFigures {
  float damage, fire_rate;
  int clip_size;
  float range;
  bool operator==(const GunFigures&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const GunFigures& g) {
    return os << "damage " << g.damage << ", fire rate " << g.fire_rate << ", magazine " << g.clip_size << ", range "
              << g.range;
  }
};

class ShippedLoadout : public fl::testing::AppTest {
 protected:
  void start_mission() {
    prefs().set(keys::SelectMode, 1);
    prefs().set(keys::SelectLevel, 1);
    start("Mode1");
    run_frames(1);
  }
  std::string slot_path(int k) { return "Player/Camera/Weapons/Slot" + std::to_string(k); }
  mission_weapon_list& weapons() { return get<mission_weapon_list>("Player/Camera/Weapons"); }
  // Items count from 0 here but the shop's objects from 1, so item 3 is read from stats_4. The
  // menu scene must be loaded.
  GunFigures shop_figures(int item) {
    auto& g = get<gun_stats>("GunSelection/GunStats/stats_" + std::to_string(item + 1));
    return {g.damage, g.fire_rate, g.magazine, g.range};
  }
  GunFigures mission_figures(int slot) {
    auto& gun = get<mission_weapon>(slot_path(slot));
    return {gun.damage, gun.fire_rate, gun.clip_size, gun.range};
  }
};

TEST_F(ShippedLoadout, EverySlotIsTheShopsGunWithTheFiguresItShows) {
  start("main_menu");
  run_frames(1);
  // The figures are copied out while the menu is loaded, because the mission scene is started
  // before they are compared.
  std::vector<GunFigures> shop;
  for (int k = 0; k < kSlots; ++k) shop.push_back(shop_figures(k));
  // The rate is held in rounds per second and shown per minute: 2.5 would read "150 rounds/min".
  EXPECT_EQ(text("GunSelection/GunStats/stats_4/rate/value"), fmt::format("{:g} rounds/min", shop[3].fire_rate * 60));

  start_mission();
  for (int k = 0; k < kSlots; ++k) EXPECT_EQ(mission_figures(k), shop[k]) << "slot " << k << " against the shop's item " << k + 1;
  // The kinds read true: automatic guns fire faster than the pistol, a rifle reaches further.
  const GunFigures pistol = shop[0];
  for (int automatic : {2, 3, 4, 5, 11, 12}) EXPECT_GT(shop[automatic].fire_rate, pistol.fire_rate) << "item " << automatic + 1;
  for (int rifle : {5, 6, 8, 10, 13}) EXPECT_GT(shop[rifle].range, pistol.range) << "item " << rifle + 1;
}

TEST_F(ShippedLoadout, TheMissionStartsWithTheGunInUseWhenItCarriesIt) {
  // The bought keys count from 1, while the gun in use and the slots count from 0: key 4 is slot 3
  // and key 9 is slot 8. Key 15 is item 14, one past the last slot, 13, so a mission with it in
  // use starts with slot 0.
  prefs().set(keys::BuyItem(4), 1);
  prefs().set(keys::BuyItem(9), 1);
  prefs().set(keys::BuyItem(15), 1);
  for (auto [in_use, first_slot] : {std::pair{3, 3}, {8, 8}, {14, 0}, {0, 0}}) {
    prefs().set(keys::SelectIem, in_use);
    start_mission();
    EXPECT_EQ(weapons().current_slot(), first_slot) << "in use: item " << in_use + 1;
  }
  prefs().set(keys::SelectIem, 5);  // chosen once but never bought: not in use
  start_mission();
  EXPECT_EQ(weapons().current_slot(), 0);
}

TEST_F(ShippedLoadout, TheHudsGunButtonCyclesThroughTheGunsBought) {
  // Keys 3 and 9 are slots 2 and 8. Slot 0 needs no key, so the button goes 0, 2, 8 and back to 0,
  // passing over the slots not bought.
  prefs().set(keys::BuyItem(3), 1);
  prefs().set(keys::BuyItem(9), 1);
  start_mission();
  EXPECT_EQ(weapons().current_slot(), 0);
  EXPECT_FALSE(active("Canvas/img_plus")) << "the first gun is owned";
  EXPECT_EQ(app->press("Canvas/GunChangeButton"), "");
  run_frames(1);
  EXPECT_EQ(weapons().current_slot(), 2);
  EXPECT_EQ(text("Canvas/t_bullet"), "20 / 120") << "the gun in hand shows loaded and spare rounds";
  app->press("Canvas/GunChangeButton");
  run_frames(1);
  EXPECT_EQ(weapons().current_slot(), 8);
  app->press("Canvas/GunChangeButton");
  run_frames(1);
  EXPECT_EQ(weapons().current_slot(), 0);
  EXPECT_EQ(text("Canvas/t_bullet"), "10 / 150");
}

}  // namespace
