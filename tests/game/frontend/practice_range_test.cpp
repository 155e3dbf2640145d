/*
 * Plays the practice range scene with a chosen gun, firing by mouse button, and checks the
 * targets, the readout and the weapon in hand. The preferences decide the gun, so they are written
 * before the scene starts. Shots bring targets down and the range adds up the results at the end
 * of a frame, which is why tests run frames before they read the text.
 */
#include "game/frontend/practice_range.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"
#include "game/frontend/gun_selection.h"
#include "game/frontend/range_target.h"
#include "game/state/keys.h"
#include "support/app_test.h"

namespace {

// The scene names its targets Target1 to Target7, and loops over them count from 1.
constexpr int kTargets = 7;

class PracticeRange : public fl::testing::AppTest {
 protected:
  // With the shop's item `gun_in_use` bought and in use.
  void open_range(int gun_in_use) {
    // Purchases are numbered from 1 but the gun in use from 0, so gun 3 needs BuyItem(4) and a
    // selection of 3.
    prefs().set(keys::BuyItem(gun_in_use + 1), 1);
    prefs().set(keys::SelectIem, gun_in_use);
    start("game_play");
    run_frames(2);
  }
  practice_range& range() { return get<practice_range>("Canvas"); }
  range_target& target(int n) { return get<range_target>("Target" + std::to_string(n)); }
  int targets_down() {
    int down = 0;
    for (int n = 1; n <= kTargets; ++n) down += target(n).is_down();
    return down;
  }
  // A copy of the whole store as text, so that any key added or changed shows in one comparison.
  std::vector<std::string> store() {
    std::vector<std::string> lines;
    for (auto& e : prefs().entries()) lines.push_back(e.key + "=" + e.value);
    return lines;
  }
  void shoot() {
    app->input().set_key(fl::Key::MouseLeft, true);
    run_frames(1);
    // The button is let go for a frame, so the next call is a new press.
    app->input().set_key(fl::Key::MouseLeft, false);
    run_frames(1);
  }
};

TEST_F(PracticeRange, AShotTargetFallsStandsUpAgainAndResetStartsTheCountsAgain) {
  open_range(0);
  // Taken once the range is open, so the setup's own writes are not counted against it.
  const auto store_before = store();
  shoot();
  EXPECT_EQ(targets_down(), 1);
  EXPECT_EQ(range().shots(), 1);
  EXPECT_EQ(range().hits(), 1);
  EXPECT_EQ(text("Canvas/readout"), "HITS 1   ACCURACY 100%   HEAD SHOTS 0");

  run_for(2.1);
  EXPECT_EQ(targets_down(), 0);

  shoot();
  EXPECT_EQ(targets_down(), 1);
  // E is the reset: the target shot just now stands up at once, without its two seconds.
  app->input().set_key(fl::Key::E, true);
  run_frames(1);
  app->input().set_key(fl::Key::E, false);
  EXPECT_EQ(targets_down(), 0);
  EXPECT_EQ(range().shots(), 0);
  EXPECT_EQ(text("Canvas/readout"), "HITS 0   ACCURACY 0%   HEAD SHOTS 0");
  // Practice pays nothing and saves nothing.
  EXPECT_EQ(store(), store_before);
}

TEST_F(PracticeRange, AMissCountsAsAShotAndAHeadOnceAsAHeadShot) {
  open_range(0);
  // With the targets switched off the shot has nothing to meet before the wall.
  for (int n = 1; n <= kTargets; ++n) object("Target" + std::to_string(n))->set_active(false);
  shoot();  // into the back wall
  EXPECT_EQ(range().shots(), 1);
  EXPECT_EQ(text("Canvas/readout"), "HITS 0   ACCURACY 0%   HEAD SHOTS 0");

  object("Target1")->set_active(true);
  // Given to the target without firing, so the miss is still the one shot counted, and 1 hit over
  // 1 shot reads 100%.
  target(1).take_shot(true);
  target(1).take_shot(true);  // down already: no second hit
  EXPECT_TRUE(target(1).is_down());
  run_frames(1);  // the range counts what fell at the end of the frame
  EXPECT_EQ(text("Canvas/readout"), "HITS 1   ACCURACY 100%   HEAD SHOTS 1");
}

TEST_F(PracticeRange, TheShopsGunInUseIsInHandAndOneOutsideTheRackFallsBackToTheFirst) {
  open_range(3);
  EXPECT_EQ(get<fw::WeaponList>("Player/Camera/Weapons").current_slot(), 3);
  prefs().set(keys::BuyItem(15), 1);
  prefs().set(keys::SelectIem, 14);  // the golden rifle: owned, but not on the rack
  start("game_play");
  run_frames(2);
  EXPECT_EQ(get<fw::WeaponList>("Player/Camera/Weapons").current_slot(), 0);
}

// The special shop's try-out: the best special gun owned (the first before any is bought) is in
// hand in first person, once; the next opening of the range has the shop's gun again.
TEST_F(PracticeRange, TheSpecialShopsTryOutHandsOverASpecialGunOnce) {
  struct Case {
    std::vector<int> owned;
    std::string name, model;
  };
  // The order matters, since unlocked guns stay in the store. With 2 and 4 owned the higher number
  // wins.
  for (const Case& c : {Case{{}, "RANGER", "guns/special_1"}, Case{{2, 4}, "TITAN", "guns/special_4"}}) {
    SCOPED_TRACE(c.name);
    for (int gun : c.owned) prefs().set(keys::UnlockGun(gun), 1);
    start("main_menu");
    run_frames(2);
    // Called directly, this changes the scene within two frames, without the four seconds of the
    // shop's button.
    get<gun_selection>("Canvas/GunShop").LoadNext();
    run_frames(2);
    ASSERT_EQ(app->scenes().active_scene_name(), "game_play");
    fw::Weapon* gun = get<fw::WeaponList>("Player/Camera/Weapons").current_weapon();
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->name, c.name);
    EXPECT_EQ(gun->object().get_component<fl::MeshRenderer>()->model, c.model);
  }
  // Opened without the try-out, the range must go back to the shop's gun although special guns are
  // still owned.
  open_range(3);
  EXPECT_EQ(get<fw::WeaponList>("Player/Camera/Weapons").current_slot(), 3);
  EXPECT_EQ(get<fw::WeaponList>("Player/Camera/Weapons").current_weapon()->object().get_component<fl::MeshRenderer>()->model,
            "guns/gun_4");
}

TEST_F(PracticeRange, MovingTargetsWalkTheirTrackAndTurnAtItsEnds) {
  open_range(0);
  range_target& mover = target(6);
  // With a span of 0 a target that never moved would pass the checks below.
  ASSERT_GT(mover.move_span, 0);
  fl::Transform& at = object("Target6")->transform;
  const float home = 0;  // where the scene puts it
  float lowest = at.local_position.x, highest = lowest;
  // Long enough to reach both ends, which are then expected exactly, with no overshoot.
  for (int i = 0; i < 600; ++i) {
    run_frames(1);
    lowest = std::min(lowest, at.local_position.x);
    highest = std::max(highest, at.local_position.x);
  }
  EXPECT_FLOAT_EQ(highest, home + mover.move_span);
  EXPECT_FLOAT_EQ(lowest, home - mover.move_span);
}

}  // namespace
