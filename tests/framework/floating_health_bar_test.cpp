// An enemy's health bar: hidden until the first hit, then above its head turned to the camera at
// the same small size on screen however far away it is, draining toward the left; gone again
// when empty.
#include "framework/floating_health_bar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "engine/ui/widgets.h"
#include "support/app_test.h"

namespace fw {
namespace {

// Drives the bar through its slider, as damage would, and reads the result from the renderers and
// transforms one frame later, since the bar follows its slider and the camera when a frame runs.
class FloatingHealthBarTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    add_scene("bar", R"({"objects": [
      {"name": "eye", "position": [0, 1.7, 0], "components": [{"type": "Camera", "field_of_view": 60}]},
      {"name": "Bar", "position": [0, 2.1, 10], "components": [
        {"type": "Slider", "min_value": 0, "max_value": 100, "value": 100},
        {"type": "FloatingHealthBar", "fill": "./Fill", "width_pixels": 36}], "children": [
        {"name": "Back", "components": [{"type": "MeshRenderer", "mesh": "box"}]},
        {"name": "Fill", "components": [{"type": "MeshRenderer", "mesh": "box"}]}]}]})");
    start("bar");
    run_frames(1);
  }
  fl::Slider& slider() { return get<fl::Slider>("Bar"); }
  // Both boxes must be enabled, so this turns false as soon as either is off.
  bool drawn() { return get<fl::MeshRenderer>("Bar/Fill").enabled() && get<fl::MeshRenderer>("Bar/Back").enabled(); }
  float width() { return object("Bar")->transform.local_scale.x; }
};

TEST_F(FloatingHealthBarTest, ShowsOnlyOnceHitAtOneSizeOnScreenAndDrainsLeft) {
  EXPECT_FALSE(drawn()) << "not hit yet";
  slider().set_value(70);
  run_frames(1);
  EXPECT_TRUE(drawn());
  float near_width = width();
  // At 10 m a 60 degree view is 2 * 10 * tan(30) = 11.55 m high, and 36 of 720 pixels of that is
  // 0.577 m.
  EXPECT_NEAR(near_width, 10 * 2 * std::tan(30 * 3.14159265f / 180) * 36 / 720, 0.01f) << "36 pixels of 720";
  object("Bar")->transform.set_position({0, 2.1f, 40});
  run_frames(1);
  EXPECT_NEAR(width() / near_width, 4, 0.05f) << "four times as far, four times as wide: the same on screen";
  const fl::Transform& fill = object("Bar/Fill")->transform;
  EXPECT_FLOAT_EQ(fill.local_scale.x, 0.7f);
  // Scaling shrinks the fill about its centre, so it must shift left by half of what is lost: (1 -
  // 0.7) / 2 = 0.15. Its left end then stays at -0.15 - 0.35 = -0.5.
  EXPECT_FLOAT_EQ(fill.local_position.x, -0.15f) << "what is lost goes from the right";
  // The bar takes the camera's own rotation rather than aiming at its position, which would tilt
  // it here, as it hangs 0.4 m above the eye.
  EXPECT_EQ(object("Bar")->transform.rotation(), object("eye")->transform.rotation()) << "faces the camera";
  slider().set_value(0);
  run_frames(1);
  EXPECT_FALSE(drawn()) << "empty: the soldier is down";
}

}  // namespace
}  // namespace fw
