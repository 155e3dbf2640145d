// The menu's camera circles its backdrop slowly, looking at the middle, and keeps turning while
// the game stands still.
#include "framework/orbit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/app_test.h"

namespace fw {
namespace {

class OrbitTest : public fl::testing::AppTest {};

TEST_F(OrbitTest, CirclesThePointLookingAtItInUnscaledTime) {
  add_scene("orbit", R"({"objects": [{"name": "eye", "components": [
    {"type": "Orbit", "centre": [10, 0, 0], "radius": 20, "height": 5, "degrees_per_second": 9}]}]})");
  start("orbit");
  app->clock().set_game_speed(0);
  run_for(10);
  const fl::Transform& eye = object("eye")->transform;
  float a = 90 * 3.14159265f / 180;
  fl::Vec3 expected{10 + 20 * std::sin(a), 5, 20 * std::cos(a)};
  EXPECT_NEAR(fl::distance(eye.position(), expected), 0, 0.3f) << "a quarter turn in ten seconds";
  fl::Vec3 to_centre = (fl::Vec3{10, 0, 0} - eye.position()).normalized();
  EXPECT_GT(fl::dot(eye.forward(), to_centre), 0.999f);
}

}  // namespace
}  // namespace fw
