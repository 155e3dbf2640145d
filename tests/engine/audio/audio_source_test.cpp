/*
 * Times sources against the clip lengths the audio reports, moving the app on with run_for and
 * asking is_playing on either side of the expected end. Each test starts from the same scene of a
 * one-shot, a loop and a source whose clip does not exist. No samples are measured: the play state
 * and the log are what is compared.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "support/app_test.h"

namespace fl {
namespace {

class AudioSourceTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    add_scene("a", R"({"objects": [
      {"name": "Shot", "components": [{"type": "AudioSource", "clip": "shot_rifle"}]},
      {"name": "Loop", "components": [{"type": "AudioSource", "clip": "click", "loop": true}]},
      {"name": "Missing", "components": [{"type": "AudioSource", "clip": "no_such_clip"}]}
    ]})");
    start("a");
  }
};

TEST_F(AudioSourceTest, ClipStopsPlayingWhenItWouldHaveEndedAtItsPitch) {
  auto& shot = get<AudioSource>("Shot");
  double length = app->audio().clip_length("shot_rifle");
  ASSERT_GT(length, 0.1);
  shot.play();
  run_for(length - 0.05);
  EXPECT_TRUE(shot.is_playing());
  run_for(0.1);
  EXPECT_FALSE(shot.is_playing());

  shot.set_pitch(0.5f);  // half speed: twice as long
  shot.play();
  // At normal pitch the clip would be over after 1 length; at half pitch it lasts 2, so 1.5 tells
  // them apart.
  run_for(length * 1.5);
  EXPECT_TRUE(shot.is_playing());
}

TEST_F(AudioSourceTest, AudioKeepsRealTimeWhileTheGameIsPaused) {
  auto& shot = get<AudioSource>("Shot");
  shot.play();
  app->clock().set_game_speed(0);
  run_for(app->audio().clip_length("shot_rifle") + 0.1);
  EXPECT_FALSE(shot.is_playing());
}

TEST_F(AudioSourceTest, LoopsPlayUntilStoppedAndPlayRestartsFromTheBeginning) {
  auto& loop = get<AudioSource>("Loop");
  loop.play();
  run_for(5);
  EXPECT_TRUE(loop.is_playing());
  loop.stop();
  EXPECT_FALSE(loop.is_playing());

  auto& shot = get<AudioSource>("Shot");
  double length = app->audio().clip_length("shot_rifle");
  shot.play();
  run_for(length * 0.8);
  shot.play();
  // Now 1.6 lengths after the first play but 0.8 after the second: still playing proves the second
  // began again.
  run_for(length * 0.8);
  EXPECT_TRUE(shot.is_playing());
}

TEST_F(AudioSourceTest, MissingClipIsSilentAndLoggedOnce) {
  auto& missing = get<AudioSource>("Missing");
  missing.play();
  missing.play();
  EXPECT_FALSE(missing.is_playing());
  EXPECT_EQ(std::count(log().lines().begin(), log().lines().end(), "missing sound: no_such_clip"), 1);
}

}  // namespace
}  // namespace fl
