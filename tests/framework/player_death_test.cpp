/*
 * Follows the player's death from the hit to the end of the screen fade, in a small scene that
 * holds only a player, a fader and a health read-out. Damage goes in through the player
 * controller, which starts the fade and feeds the read-out; the tests then advance time and read
 * the fade image's alpha. The fader used here counts its completed fade-outs and leaves the scene
 * loaded, so the objects can still be examined afterwards.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "framework/health_readout.h"
#include "framework/player_controller.h"
#include "framework/screen_fader.h"
#include "support/app_test.h"

namespace fw {
namespace {

// Records when its fade-out completed instead of reloading the scene.
class RecordingFader : public ScreenFader {
 public:
  int completions = 0;
  // Stays at -1 until a fade-out has completed, a value that game time does not reach.
  double completed_at = -1;
  // Naming the base is what lets the scene data set fade_object on this type.
  static void describe(fl::TypeBuilder<RecordingFader>& t) { t.base<ScreenFader>(); }

 protected:
  void on_fade_out_complete() override {
    ++completions;
    completed_at = clock().game_time();
  }
};
FL_REGISTER_COMPONENT(RecordingFader)

class PlayerDeathTest : public fl::testing::AppTest {
 protected:
  // The fade image starts inactive, so a test that finds it active knows that a fade has switched
  // it on.
  void SetUp() override {
    add_scene("Death", R"({"objects": [
      {"name": "Floor", "components": [{"type": "BoxCollider", "size": [50, 1, 50], "center": [0, -0.5, 0]}]},
      {"name": "Player", "components": [
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "PlayerController", "fader": "Fader", "health_readout": "Hud", "death_sound": "."},
        {"type": "AudioSource", "clip": "death"}]},
      {"name": "Fader", "components": [{"type": "RecordingFader", "fade_object": "Fader/Fade"}],
       "children": [{"name": "Fade", "active": false, "components": [{"type": "Image"}]}]},
      {"name": "Hud", "components": [{"type": "HealthReadout", "text": "Hud/Health"}],
       "children": [{"name": "Health", "components": [{"type": "Text"}]}]}
    ]})");
    start("Death");
    run_frames(1);
  }
  PlayerController& player() { return get<PlayerController>("Player"); }
  RecordingFader& fader() { return get<RecordingFader>("Fader"); }
  float opacity() { return get<fl::Image>("Fader/Fade").color.a; }
};

TEST_F(PlayerDeathTest, AHitLeavingOneOrMoreKeepsThePlayerAlive) {
  // The player starts with 100, so exactly 1 is left, the smallest amount that still counts as
  // alive.
  player().apply_damage(99, nullptr, false);
  EXPECT_FALSE(player().dead());
  EXPECT_FALSE(active("Fader/Fade"));
}

TEST_F(PlayerDeathTest, AHitBelowOneKillsStopsMovementAndFadesToBlackOverTheFadeTime) {
  // This leaves 0.5, which is above zero yet already deadly.
  player().apply_damage(99.5f, nullptr, false);
  EXPECT_TRUE(player().dead());
  EXPECT_TRUE(get<fl::AudioSource>("Player").is_playing());
  EXPECT_TRUE(active("Fader/Fade"));
  // The expected colour borrows the current alpha, so only the black is compared here.
  EXPECT_EQ(get<fl::Image>("Fader/Fade").color, (fl::Color{0, 0, 0, opacity()}));
  double died_at = app->clock().game_time();
  fl::Vec3 fell_at = object("Player")->transform.position();

  // The walk key stays down for the rest of the test to show that a dead player does not move.
  app->input().set_key(fl::Key::W, true);
  run_for(0.6);
  // Half of the 1.2 second fade has passed.
  EXPECT_NEAR(opacity(), 0.5f, 0.03f);
  EXPECT_EQ(object("Player")->transform.position(), fell_at);
  // The checks close in on the end from both sides: 0.6 + 0.55 = 1.15 s is just short of 1.2, and
  // another 0.1 passes it.
  run_for(0.55);
  EXPECT_EQ(fader().completions, 0);
  run_for(0.1);
  EXPECT_EQ(fader().completions, 1);
  EXPECT_FLOAT_EQ(opacity(), 1.0f);
  // The end falls on a frame, so two and a half frames at 60 a second are allowed.
  EXPECT_NEAR(fader().completed_at - died_at, 1.2, 2.5 / 60);
  run_for(1);
  EXPECT_EQ(fader().completions, 1);
}

TEST_F(PlayerDeathTest, ThePausedGameHoldsTheFade) {
  player().apply_damage(200, nullptr, false);
  run_for(0.6);
  app->clock().set_game_speed(0);
  run_for(5);
  EXPECT_EQ(fader().completions, 0);
  EXPECT_NEAR(opacity(), 0.5f, 0.03f);
  app->clock().set_game_speed(1);
  // Running time is 0.6 + 0.7 = 1.3 s, enough for the 1.2 second fade; the five paused seconds add
  // nothing.
  run_for(0.7);
  EXPECT_EQ(fader().completions, 1);
}

TEST_F(PlayerDeathTest, AKilledPlayerTakesNoFurtherHits) {
  player().apply_damage(150, nullptr, false);
  player().apply_damage(10, nullptr, false);
  // 100 - 150 = -50. A second hit that counted would have made it -60.
  EXPECT_FLOAT_EQ(player().hit_points, -50);
  run_for(2);
  EXPECT_EQ(fader().completions, 1);
}

TEST_F(PlayerDeathTest, TheReadOutShowsTheRoundedHealthOnTheFrameAfterAChange) {
  EXPECT_EQ(text("Hud/Health"), "100");
  player().apply_damage(12.6f, nullptr, false);
  // The read-out takes up a change when it next updates, so the old text still stands here.
  EXPECT_EQ(text("Hud/Health"), "100");
  run_frames(1);
  // 100 - 12.6 = 87.4, shown as 87.
  EXPECT_EQ(text("Hud/Health"), "87");
  player().set_hit_points(100);
  run_frames(1);
  EXPECT_EQ(text("Hud/Health"), "100");
  player().apply_damage(105, nullptr, false);
  run_frames(1);
  EXPECT_EQ(text("Hud/Health"), "0");  // negative values are hidden
  get<HealthReadout>("Hud").show_negative = true;
  player().set_hit_points(-7);
  run_frames(1);
  EXPECT_EQ(text("Hud/Health"), "-7");
}

TEST_F(PlayerDeathTest, AFadeInClearsTheScreenAndHidesTheFadeObject) {
  // With the last argument true the fade runs from the full colour to clear, over 0.5 seconds
  // here.
  fader().fade({1, 1, 1, 1}, 0.5f, true);
  EXPECT_GT(opacity(), 0.9f);
  run_for(0.25);
  EXPECT_NEAR(opacity(), 0.5f, 0.05f);
  run_for(0.3);
  EXPECT_FALSE(active("Fader/Fade"));
  // The completion hook belongs to fade-outs; a fade-in ends without calling it.
  EXPECT_EQ(fader().completions, 0);
}

TEST_F(PlayerDeathTest, RestartingFromThePauseRunsTheGameAndFadesOut) {
  app->clock().set_game_speed(0);
  // The method is called by name, with the fade time as its argument.
  get<RecordingFader>("Fader").call("restart_level", 0.5f);
  EXPECT_FLOAT_EQ(app->clock().game_speed(), 1);
  run_for(0.6);
  EXPECT_EQ(fader().completions, 1);
}

TEST_F(PlayerDeathTest, ANewFadeEndsTheOneRunning) {
  fader().fade({0, 0, 0, 1}, 0.5f, false);
  // The first fade would have ended at 0.5 s. Nothing has completed at 0.8 s, and the second,
  // begun at 0.3 s, ends at about 1.3 s, before the last check at 1.4 s.
  run_for(0.3);
  fader().fade({0, 0, 0, 1}, 1, false);
  run_for(0.5);
  EXPECT_EQ(fader().completions, 0);
  run_for(0.6);
  EXPECT_EQ(fader().completions, 1);
}

}  // namespace
}  // namespace fw
