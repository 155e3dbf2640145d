/*
 * Checks that one sound manager lives on across scene loads, that the stored setting decides
 * whether sounds play, and that a single flagged object keeps the shared singleton slot. The
 * setting reads backwards: Sound is 1 for off and 0 for on. SoundManager::Instance is set during
 * the first frame, so tests that use it run a frame after start().
 */
#include <gtest/gtest.h>

#include "game/state/keys.h"
#include "game/state/sound_manager.h"
#include "game/state/dont_destroy_on_loader.h"
#include "support/app_test.h"

namespace {

class SoundManagerTest : public fl::testing::AppTest {
 protected:
  fl::AudioSource& source(const std::string& name) { return get<fl::AudioSource>("SoundManager/" + name); }
  // Counts among the scene roots and skips destroyed ones, so an object that is still listed after
  // its destruction does not count.
  int objects_named(const std::string& name) {
    int n = 0;
    for (auto& r : app->scenes().roots())
      if (r->name == name && !r->is_destroyed()) ++n;
    return n;
  }
};

TEST_F(SoundManagerTest, FirstManagerSurvivesReloadsAndEveryStartTurnsMusicOff) {
  start("sound_check");
  run_frames(1);
  SoundManager* first = SoundManager::Instance;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(prefs().get(keys::Sound), 1);

  // Music has to be on before it can start. The reload then brings a second manager, which removes
  // itself but still writes Sound back to 1, while the source of the first plays on.
  prefs().set(keys::Sound, 0);
  first->PlayBGMusic();
  app->scenes().load("sound_check");
  run_frames(2);
  EXPECT_EQ(SoundManager::Instance, first);
  EXPECT_EQ(objects_named("SoundManager"), 1);
  EXPECT_TRUE(source("menu_music").is_playing()) << "music keeps playing across the load";
  EXPECT_EQ(prefs().get(keys::Sound), 1) << "the discarded copy still turns music off";
}

TEST_F(SoundManagerTest, SoundSettingSilencesPlayButNotStop) {
  start("sound_check");
  run_frames(1);
  SoundManager* m = SoundManager::Instance;
  m->PlayBGMusic();
  m->PlayGamePlayMusic();
  m->ClickSound();
  EXPECT_FALSE(source("menu_music").is_playing());
  EXPECT_FALSE(source("mission_music").is_playing());
  EXPECT_FALSE(source("click").is_playing());

  prefs().set(keys::Sound, 0);
  m->PlayBGMusic();
  m->PlayGamePlayMusic();
  m->ClickSound();
  EXPECT_TRUE(source("menu_music").is_playing());
  EXPECT_TRUE(source("click").is_playing());
  // Stopping must work with the setting off, otherwise music that was started earlier could not be
  // ended.
  prefs().set(keys::Sound, 1);
  m->StopBGMusic();
  m->StopGamePlayMusic();
  EXPECT_FALSE(source("menu_music").is_playing());
  EXPECT_FALSE(source("mission_music").is_playing());
}

TEST_F(SoundManagerTest, ClickBeforeAnyManagerStartedPlaysNothing) {
  start("sound_check");
  // click() is static and may be called at any time; with no Instance it must return without
  // playing.
  SoundManager::click();  // before the first frame: no Instance yet
  EXPECT_FALSE(source("click").is_playing());
}

TEST_F(SoundManagerTest, SingletonSlotKeepsTheFirstFlaggedObjectOfAnyKind) {
  add_scene("flags", R"({"objects": [
    {"name": "One", "components": [{"type": "DontDestroyOnLoader"}]},
    {"name": "Two", "components": [{"type": "DontDestroyOnLoader"}]},
    {"name": "Free", "components": [{"type": "DontDestroyOnLoader", "isSingleton": false}]}
  ]})");
  start("flags");
  run_frames(1);
  EXPECT_NE(object("One"), nullptr);
  EXPECT_EQ(object("Two"), nullptr);
  // One already holds the slot when this scene arrives, so its flagged Keeper goes the way of Two.
  // Free has isSingleton set to false and takes no part in this: the one carried over stays beside
  // the one the new scene brings.
  app->scenes().load("sound_check");
  run_frames(2);
  EXPECT_NE(object("One"), nullptr);
  EXPECT_EQ(objects_named("Keeper"), 0) << "a later flagged object of another kind removes itself";
  EXPECT_EQ(objects_named("Free"), 2) << "unflagged objects always survive";
}

}  // namespace
