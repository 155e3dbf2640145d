// The open air of a level: the beds of the scene's time of day fade in, and crossfade when it
// changes.
#include "framework/ambience.h"

#include <gtest/gtest.h>

#include "engine/render/lights.h"
#include "support/app_test.h"

namespace fw {
namespace {

class AmbienceTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    // The level starts at dusk, so the later change to night gives every case: beds that stop,
    // beds that start, and one that plays through both.
    add_scene("s", R"({"objects": [
      {"name": "Light", "components": [{"type": "WorldLighting", "time_of_day": "dusk"}]},
      {"name": "Ambience", "template": "templates/ambience/village.json"}
    ]})");
    start("s");
  }
  // Beds are looked up by path below the Ambience object, so each name passed in has to match a
  // child in the village template.
  bool playing(const char* bed) { return get<fl::AudioSource>(std::string("Ambience/") + bed).is_playing(); }
  float volume(const char* bed) { return get<fl::AudioSource>(std::string("Ambience/") + bed).volume; }
};

TEST_F(AmbienceTest, TheBedsOfTheTimeOfDayFadeInAndCrossfadeWhenItChanges) {
  run_frames(1);
  EXPECT_TRUE(playing("Wind"));
  EXPECT_TRUE(playing("BirdsDusk"));
  EXPECT_TRUE(playing("Fight")) << "the distant fight goes on while the level does";
  EXPECT_FALSE(playing("Birds"));
  EXPECT_FALSE(playing("Insects"));
  EXPECT_LT(volume("Wind"), 0.1f) << "it fades in";
  run_for(3.1);
  EXPECT_FLOAT_EQ(volume("Wind"), 0.9f) << "to its level in the scene";

  get<fl::WorldLighting>("Light").set(fl::TimeOfDay::Night);
  // Sampled in the middle of the crossfade: Insects is bound for 0.8, so a volume between 0.2 and
  // 0.6 shows that it neither jumped to its level nor is already there.
  run_for(1.5);
  EXPECT_TRUE(playing("BirdsDusk")) << "still fading out";
  EXPECT_TRUE(playing("Insects"));
  EXPECT_GT(volume("Insects"), 0.2f);
  EXPECT_LT(volume("Insects"), 0.6f);
  // Now 3.5 s after the change, the beds faded out must have stopped playing.
  run_for(2);
  EXPECT_FALSE(playing("BirdsDusk"));
  EXPECT_FALSE(playing("Wind")) << "the night has its own wind";
  EXPECT_TRUE(playing("WindNight"));
  EXPECT_FLOAT_EQ(volume("Insects"), 0.8f);
  EXPECT_TRUE(playing("Fight"));
  EXPECT_FLOAT_EQ(volume("Fight"), 0.5f) << "a bed of both times keeps on";
}

}  // namespace
}  // namespace fw
