// The player's guns in the shipped mission scenes: the fourteen slots are the item shop's guns with
// the specifications the shop shows, and the HUD's gun button cycles through the ones bought.
#include <gtest/gtest.h>

#include "game/objects/mission_weapon.h"
#include "game/objects/mission_weapon_list.h"
#include "game/state/keys.h"
#include "support/app_test.h"

namespace {

// Slots count from 0 and shop items from 1, so slot k is item k + 1.
constexpr int kSlots = 14;

struct GunSpec {
  int damage, fire_rate, clip_size;
  bool operator==(const GunSpec&) const = default;
  // Lets a failed comparison print the three figures by name.
  friend std::ostream& operator<<(std::ostream& os, const GunSpec& g) {
    return os << "damage " << g.damage << ", fire rate " << g.fire_rate << ", magazine " << g.clip_size;
  }
};

class ShippedLoadout : public fl::testing::AppTest {
 protected:
  // Stores the mode and level before the scene starts, then runs a frame so that the scene's
  // components have updated once.
  void start_mission() {
    prefs().set(keys::SelectMode, 1);
    prefs().set(keys::SelectLevel, 1);
    start("Mode1");
    run_frames(1);
  }
  std::string slot_path(int k) { return "Player/Camera/Weapons/Slot" + std::to_string(k); }
  mission_weapon_list& weapons() { return get<mission_weapon_list>("Player/Camera/Weapons"); }
  // The number after the caption of a shop line such as "DAMAGE  25".
  int shop_number(int item, const std::string& line) {
    // Takes what follows the last space, so "DAMAGE  25" gives 25. A text without a space is
    // parsed whole, and one without a leading number makes `std::stoi` throw.
    std::string t = text("GunSelection/GunSpecs/spec_" + std::to_string(item) + "/" + line);
    return std::stoi(t.substr(t.find_last_of(' ') + 1));
  }
};

TEST_F(ShippedLoadout, EverySlotIsTheShopsGunWithTheFiguresItShows) {
  start("main_menu");
  run_frames(1);
  std::vector<GunSpec> shop;
  for (int k = 0; k < kSlots; ++k)
    shop.push_back({shop_number(k + 1, "damage"), shop_number(k + 1, "rate"), shop_number(k + 1, "magazine")});

  // The shop's figures are already copied into `shop`, so the menu scene can now be replaced by
  // the mission.
  app->scenes().load("Mode1");
  prefs().set(keys::SelectMode, 1);
  prefs().set(keys::SelectLevel, 1);
  run_frames(2);
  ASSERT_EQ(app->scenes().active_scene_name(), "Mode1");
  for (int k = 0; k < kSlots; ++k) {
    auto& gun = get<mission_weapon>(slot_path(k));
    EXPECT_EQ((GunSpec{static_cast<int>(gun.damage), static_cast<int>(gun.fire_rate), gun.clip_size}), shop[k])
        << "slot " << k << " against the shop's item " << k + 1;
    // Slot 0 has nothing before it to compare with. From slot 1 on, damage and magazine must both
    // rise strictly, so two equal guns fail.
    if (k > 0) {
      auto& weaker = get<mission_weapon>(slot_path(k - 1));
      EXPECT_GT(gun.damage, weaker.damage) << "slot " << k;
      EXPECT_GT(gun.clip_size, weaker.clip_size) << "slot " << k;
    }
  }
}

TEST_F(ShippedLoadout, TheHudsGunButtonCyclesThroughTheGunsBought) {
  // Items 3 and 9 are slots 2 and 8, the two stops expected below besides the first gun.
  prefs().set(keys::BuyItem(3), 1);
  prefs().set(keys::BuyItem(9), 1);
  start_mission();
  EXPECT_EQ(weapons().current_slot(), 0);
  EXPECT_FALSE(active("Canvas/img_plus")) << "the first gun is owned";
  EXPECT_EQ(app->press("Canvas/GunChangeButton"), "");
  run_frames(1);
  EXPECT_EQ(weapons().current_slot(), 2);
  EXPECT_EQ(text("Canvas/t_bullet"), "14 / 60") << "the gun in hand shows loaded and spare rounds";
  app->press("Canvas/GunChangeButton");
  run_frames(1);
  EXPECT_EQ(weapons().current_slot(), 8);
  // No slot after 8 is owned, so the search wraps round to slot 0.
  app->press("Canvas/GunChangeButton");
  run_frames(1);
  EXPECT_EQ(weapons().current_slot(), 0);
  EXPECT_EQ(text("Canvas/t_bullet"), "10 / 60");
}

}  // namespace
