// The map chosen on the map screen lights the mission: map 1 by day, 2 at dusk, 3 at night, and a
// store with no map chosen (or an unknown one) plays by day.
#include "game/mission/map_time_of_day.h"

#include <gtest/gtest.h>

#include "engine/render/lights.h"
#include "game/state/keys.h"
#include "support/app_test.h"

namespace {

struct MapChoice {
  int mode;
  int map;  // -1: none chosen
  fl::TimeOfDay lit;
};

class MapTimeOfDayTest : public fl::testing::AppTest, public ::testing::WithParamInterface<MapChoice> {};

TEST_P(MapTimeOfDayTest, TheMissionIsLitByTheChosenMap) {
  prefs().set(keys::SelectMode, GetParam().mode);
  prefs().set(keys::SelectLevel, 1);
  if (GetParam().map >= 0) prefs().set(keys::SelectMap, GetParam().map);
  start("Mode" + std::to_string(GetParam().mode));
  run_frames(1);
  EXPECT_EQ(fl::time_of_day(app->scenes()), GetParam().lit);
}

INSTANTIATE_TEST_SUITE_P(Maps, MapTimeOfDayTest,
                         ::testing::Values(MapChoice{1, 1, fl::TimeOfDay::Day}, MapChoice{1, 2, fl::TimeOfDay::Dusk},
                                           MapChoice{1, 3, fl::TimeOfDay::Night}, MapChoice{2, 3, fl::TimeOfDay::Night},
                                           MapChoice{2, -1, fl::TimeOfDay::Day}, MapChoice{1, 7, fl::TimeOfDay::Day}));

}  // namespace
