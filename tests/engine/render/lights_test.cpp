// The scene's light as headless code sees it: the time of day a scene is lit by, and how lit a
// point is by the sun, the sky and the lamps near it.
#include "engine/render/lights.h"

#include <gtest/gtest.h>

#include "engine/data/scene_library.h"
#include "support/app_test.h"

namespace fl {
namespace {

class LightsTest : public testing::AppTest {
 protected:
  // A scene lit at `when` with a lamp (after dark only) at the origin, reaching 8 m.
  void start_lit(const std::string& when) {
    add_scene("Yard", R"({"objects": [
      {"name": "Lighting", "components": [{"type": "WorldLighting", "time_of_day": ")" +
                          when + R"("}]},
      {"name": "Lamp", "position": [0, 3, 0], "components": [
        {"type": "PointLight", "range": 8, "intensity": 3, "after_dark": true}]}]})");
    start("Yard");
    run_frames(1);
  }
  float level_at(float x) { return light_level(app->scenes(), {x, 1, 0}); }
};

TEST_F(LightsTest, ASceneWithoutLightingIsLitByDay) {
  add_scene("Bare", R"({"objects": [{"name": "Floor"}]})");
  start("Bare");
  EXPECT_EQ(time_of_day(app->scenes()), TimeOfDay::Day);
}

TEST_F(LightsTest, NightIsDarkerThanDuskAndDuskThanDayAwayFromTheLamp) {
  float open[3];
  int i = 0;
  for (const char* when : {"day", "dusk", "night"}) {
    start_lit(when);
    EXPECT_EQ(time_of_day_name(time_of_day(app->scenes())), when);
    open[i++] = level_at(30);
  }
  EXPECT_GT(open[0], open[1]);
  EXPECT_GT(open[1], open[2]);
  EXPECT_LT(open[2], 0.2f) << "the moon alone leaves a soldier hard to see";
}

TEST_F(LightsTest, ALampLightsWhatIsNearItOnlyAfterDark) {
  start_lit("night");
  EXPECT_GT(level_at(1), level_at(5));
  EXPECT_GT(level_at(5), level_at(30));
  EXPECT_FLOAT_EQ(level_at(9), level_at(30)) << "nothing beyond its range";
  EXPECT_GT(level_at(1), 1.0f);
  start_lit("day");
  EXPECT_FLOAT_EQ(level_at(1), level_at(30)) << "a street lamp is off by day";
}

TEST(WorldLightingFile, AnUnknownTimeOfDayIsRefusedWithWhatIsExpected) {
  SceneLibrary library(std::filesystem::path(FIRELINE_SOURCE_DIR) / "scenes");
  library.add_inline(
      "lit", R"({"objects": [{"name": "L", "components": [{"type": "WorldLighting", "time_of_day": "noon"}]}]})");
  try {
    library.build("lit");
    FAIL() << "accepted \"noon\"";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("\"noon\": expected \"day\", \"dusk\" or \"night\""), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace fl
