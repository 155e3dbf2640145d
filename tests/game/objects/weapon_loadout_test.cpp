/*
 * Checks how the weapon list chooses the gun in hand from the stored purchases, and how the
 * ammunition text follows it. `loadout` writes a scene with fourteen guns, `begin` starts it and
 * runs one frame, and `change` presses for the next gun and returns the slot reached. Purchases
 * are written to the preferences before `begin`, and they are numbered from 1 while slots start at
 * 0.
 */
#include <gtest/gtest.h>

#include "game/mission/level_handling.h"
#include "game/objects/bullet_counter.h"
#include "game/objects/mission_weapon.h"
#include "game/objects/mission_weapon_list.h"
#include "game/state/keys.h"
#include "support/app_test.h"

namespace {

// A weapon list of fourteen guns, the HUD's ammunition text and the two "not owned" marks.
std::string loadout(int first_slot, bool first_owned) {
  std::string slots, refs;
  // Gun i carries 30 + i spare rounds, so the ammunition text alone tells which gun is in hand:
  // Gun4 shows "10 / 34". Only the first slot can be marked as owned in the scene; other guns
  // depend on the stored purchases.
  for (int i = 0; i < 14; ++i) {
    slots += fmt::format(R"({}{{"name": "Gun{}", "components": [{{"type": "mission_weapon", "owned": {}, "spare_ammo": {}, "rounds_in_clip": 10}}]}})",
                         i ? "," : "", i, i == first_slot && first_owned ? "true" : "false", 30 + i);
    refs += fmt::format(R"({}"./Gun{}")", i ? ", " : "", i);
  }
  return fmt::format(R"({{"objects": [
    {{"name": "t_bullet", "components": [{{"type": "Text"}}]}},
    {{"name": "Plus", "active": false}}, {{"name": "Bar", "active": false}},
    {{"name": "Weapons", "components": [{{"type": "mission_weapon_list", "first_slot": {}, "slots": [{}],
      "img_plus": "Plus", "bullet_bsar": "Bar"}}], "children": [{}]}},
    {{"name": "Counter", "components": [{{"type": "Bullet_counter", "gun": "Weapons/Gun5"}}]}}
  ]}})",
                     first_slot, refs, slots);
}

class WeaponLoadoutTest : public fl::testing::AppTest {
 protected:
  void begin(int first_slot = 0, bool first_owned = true) {
    add_scene("loadout", loadout(first_slot, first_owned));
    start("loadout");
    run_frames(1);
  }
  mission_weapon_list& list() { return get<mission_weapon_list>("Weapons"); }
  int change() {
    list().gun_change();
    return list().current_slot();
  }
};

TEST_F(WeaponLoadoutTest, GunChangeCyclesThroughOwnedSlotsInShopOrder) {
  struct Case {
    std::vector<int> owned_items;  // BuyItem numbers set to 1
    std::vector<int> slots;        // slots selected by successive presses
  };
  // Item 5 is slot 4, so the presses give 4, then 0 after the wrap, then 4 again. With nothing
  // bought, slot 0 stays the only choice.
  std::vector<Case> cases = {
      {{5}, {4, 0, 4}},
      {{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0}},
      {{}, {0, 0}},
      {{14, 15}, {13, 0}},  // item 15 is never offered in a mission
  };
  for (auto& c : cases) {
    // Destroys the old application before the next one is built; assigning the new one directly
    // would have both alive for a moment.
    app = nullptr;
    app = std::make_unique<fl::Application>();
    for (int item : c.owned_items) prefs().set(keys::BuyItem(item), 1);
    begin();
    std::vector<int> got;
    for (size_t i = 0; i < c.slots.size(); ++i) got.push_back(change());
    EXPECT_EQ(got, c.slots);
  }
}

TEST_F(WeaponLoadoutTest, OnlyAKeyHoldingExactlyOneCountsAsOwned) {
  // A stored 2 is not a purchase, so the press skips slot 2 and lands on slot 5, which is item 6.
  prefs().set(keys::BuyItem(3), 2);
  prefs().set(keys::BuyItem(6), 1);
  begin();
  EXPECT_EQ(change(), 5);
  EXPECT_EQ(list().count, 5);
}

TEST_F(WeaponLoadoutTest, StartingWeaponIsTheFirstSlotWhenOwnedElseSlotZeroWithTheMarks) {
  begin(3, true);
  EXPECT_EQ(list().current_slot(), 3);
  EXPECT_FALSE(active("Plus"));
  EXPECT_FALSE(list().weapon(0)->owned) << "selecting a slot other than 0 clears slot 0's mark";
  EXPECT_EQ(change(), 0) << "count starts at 0 whatever the first slot; slot 0 needs no mark";

  // A fresh application for the second half, where the first slot is not marked as owned and the
  // list falls back to slot 0.
  app = nullptr;
  app = std::make_unique<fl::Application>();
  begin(3, false);
  EXPECT_EQ(list().current_slot(), 0);
  EXPECT_TRUE(active("Plus"));
  EXPECT_TRUE(active("Bar"));
}

TEST_F(WeaponLoadoutTest, AmmoTextFollowsTheGunInHandEvenWhilePaused) {
  prefs().set(keys::BuyItem(5), 1);
  begin();
  EXPECT_EQ(text("t_bullet"), "10 / 30");
  change();
  run_frames(1);
  EXPECT_EQ(text("t_bullet"), "10 / 34");
  app->clock().set_game_speed(0);
  // The rounds are changed directly on the gun, with no shot fired and the game speed at 0, so the
  // text is right only if it is read from the gun on each frame.
  list().current_weapon()->rounds_in_clip = 3;
  run_frames(1);
  EXPECT_EQ(text("t_bullet"), "3 / 34");
}

TEST_F(WeaponLoadoutTest, BulletCounterGivesItsGunNoSpareAmmoAndAClipOfTen) {
  begin();
  // The scene gives Gun5 35 spare rounds, so the 0 can only come from the counter, which puts the
  // value of `i_bullet` in their place.
  auto* gun = list().weapon(5);
  EXPECT_EQ(gun->spare_ammo, n_level_handeling::level_handeling::i_bullet);
  EXPECT_EQ(gun->spare_ammo, 0);
  EXPECT_EQ(gun->clip_size, 10);
}

}  // namespace
