/*
 * Drives the mission controls with simulated keys, wheel steps and button presses in a "Mode1"
 * scene that is loaded by name and not built here. SetUp saves the level, two health boxes and a
 * bought item before the start, so the mission finds them as it loads. The tests then read the
 * outcome from saved values, the clock, the audio volume and the HUD.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/player_controller.h"
#include "game/mission/soldiers_waves.h"
#include "game/objects/mission_weapon_list.h"
#include "game/state/keys.h"
#include "support/app_test.h"

namespace {

class MissionKeysTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    prefs().set(keys::SelectMode, 1);
    prefs().set(keys::SelectLevel, 1);
    prefs().set(keys::TotalHealthBox, 2);
    // Without this purchase there would be no second gun for Q to change to.
    prefs().set(keys::BuyItem(2), 1);
    start("Mode1");
    run_frames(2);
  }
  // Holds the key for one frame and leaves it up for another, so that a second tap of the same key
  // counts as a new press.
  void tap(fl::Key key) {
    app->input().set_key(key, true);
    run_frames(1);
    app->input().set_key(key, false);
    run_frames(1);
  }
};

TEST_F(MissionKeysTest, EscapePausesAndResumes) {
  tap(fl::Key::Escape);
  EXPECT_TRUE(active("Canvas/PausePanel"));
  EXPECT_EQ(app->clock().game_speed(), 0);
  EXPECT_EQ(app->audio().global_volume(), 0);
  tap(fl::Key::Escape);
  EXPECT_FALSE(active("Canvas/PausePanel"));
  EXPECT_EQ(app->clock().game_speed(), 1);
}

TEST_F(MissionKeysTest, ThePausePanelAsksForTheSettingsScreenAndStaysPaused) {
  tap(fl::Key::Escape);
  press("Canvas/PausePanel/Settings");
  EXPECT_TRUE(app->host().take_settings_request());
  EXPECT_FALSE(app->host().take_settings_request()) << "taken once";
  EXPECT_EQ(app->clock().game_speed(), 0);
  EXPECT_TRUE(active("Canvas/PausePanel"));
}

TEST_F(MissionKeysTest, HSpendsAHealthBoxAndQChangesGun) {
  get<fw::PlayerController>("Player").hit_points = 40;
  tap(fl::Key::H);
  EXPECT_EQ(prefs().get(keys::TotalHealthBox), 1);
  auto& weapons = get<mission_weapon_list>("Player/Camera/Weapons");
  EXPECT_EQ(weapons.current_slot(), 0);
  tap(fl::Key::Q);
  EXPECT_EQ(weapons.current_slot(), 1);
  app->input().wheel = -1;
  run_frames(1);
  EXPECT_EQ(weapons.current_slot(), 0);
}

// The briefing types itself out letter by letter; Return, Space or a click on it shows it whole,
// and OK comes as it does when the typing ends.
TEST_F(MissionKeysTest, TheBriefingsTypingCanBeCompletedAtOnce) {
  const std::string ok = "Canvas/InstructionPanel/OK", text = "Canvas/InstructionPanel/instruction_text";
  std::string whole = soldiers_waves::Briefing->str;
  // The text must be long enough that the two frames run below cannot type all of it.
  ASSERT_GT(whole.size(), 20u);
  for (auto skip : {std::function<void()>([&] { tap(fl::Key::Return); }), std::function<void()>([&] { tap(fl::Key::Space); }),
                    std::function<void()>([&] { press("Canvas/InstructionPanel"); })}) {
    // Each way of skipping gets a freshly loaded scene, because the briefing of the previous round
    // is already complete.
    start("Mode1");
    run_frames(2);
    ASSERT_LT(this->text(text).size(), whole.size());
    ASSERT_FALSE(active(ok));
    skip();
    EXPECT_EQ(this->text(text), whole);
    EXPECT_TRUE(active(ok));
    // Typing that was still going on would change the label within this half second.
    run_for(0.5);
    EXPECT_EQ(this->text(text), whole) << "the typing does not go on";
  }
}

TEST_F(MissionKeysTest, WhilePausedOnlyEscapeActs) {
  // The player is wounded so that H would spend a box if the pause did not hold it back.
  get<fw::PlayerController>("Player").hit_points = 40;
  tap(fl::Key::Escape);
  tap(fl::Key::H);
  EXPECT_EQ(prefs().get(keys::TotalHealthBox), 2);
}

}  // namespace
