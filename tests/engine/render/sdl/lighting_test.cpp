// The world's light as the player sees it: the map chosen on the map screen lights the mission by
// day or by night, lamps light what is near them after dark, and many lamps at once are drawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics_world.h"
#include "engine/render/lights.h"
#include "framework/player_controller.h"
#include "game/state/keys.h"
#include "renderer_fixture.h"

namespace fl::testing {
namespace {

class LightingTest : public RendererTest {
 protected:
  // The first mission's village, lit by the map chosen, seen from above a street lamp.
  void start_village(int map) {
    prefs().set(keys::SelectMode, 1);
    prefs().set(keys::SelectLevel, 1);
    prefs().set(keys::SelectMap, map);
    start("Mode1");
    run_frames(2);
    lamp_ = object("Lighting/Lamps/Post1/Light")->transform.position();
    // The ground by the lamp's foot, a step toward the sun, out of the lamp's own shadow.
    const Vec3 to_sun = current_light(app->scenes()).to_sun;
    const Vec3 sunward = Vec3{to_sun.x, 0, to_sun.z}.normalized();
    ground_ = Vec3{lamp_.x, 0.02f, lamp_.z} + sunward;
    Vec3 toward = Vec3{-lamp_.x, 0, -lamp_.z}.normalized();  // the post stands at the edge: look in
    fw::PlayerController::current()->teleport(ground_ - toward * 5);
    fw::PlayerController::current()->look_at(ground_);
    run_frames(1);
    far_ = open_ground_beyond(toward);
  }
  // Ground 16 m or so in from the lamp, beyond its reach and any other lamp's, on its level and in
  // the sun like the ground under the lamp (the village's houses, lit after dark, stand close to
  // its edges), toward the middle or a little to a side.
  Vec3 open_ground_beyond(const Vec3& toward) {
    auto& physics = app->physics();
    const Vec3 to_sun = current_light(app->scenes()).to_sun;
    auto sunlit = [&](const Vec3& p) { return !physics.raycast(p + Vec3{0, 0.05f, 0}, to_sun, 60, LayerMask::of({0})); };
    auto unlit = [&](const Vec3& p) {
      for (PointLight& l : app->scenes().live<PointLight>())
        if (distance(l.transform().position(), p) < l.range) return false;
      return true;
    };
    for (float reach : {16.0f, 12.0f, 20.0f})
      for (float turn : {0.0f, 20.0f, -20.0f, 40.0f, -40.0f}) {
        const Vec3 spot = ground_ + Quat::axis_angle({0, 1, 0}, turn).rotate(toward) * reach;
        auto down = physics.raycast(spot + Vec3{0, 2, 0}, {0, -1, 0}, 3, LayerMask::of({0}));
        if (down && std::abs(down->point.y - ground_.y) < 0.1f && sunlit(spot) && unlit(spot)) return {spot.x, ground_.y, spot.z};
      }
    return ground_ + toward * 16;
  }
  // The world alone, without the HUD.
  RgbaImage draw_world() {
    OffscreenTarget target(640, 360);
    renderer_->scene().draw(app->scenes(), 640, 360, 0);
    return Renderer::read_pixels(640, 360);
  }
  // The ground under the lamp, and ground beyond its reach.
  std::pair<int, int> near_and_far(const RgbaImage& img) {
    const SceneObject& eye = active_camera(app->scenes())->object();
    auto at = [&](const Vec3& p) {
      auto [x, y] = on_screen(eye, p, img.width, img.height);
      return brightness(pixel(img, x, y));
    };
    return {at(ground_), at(far_)};
  }
  static int mean(const RgbaImage& img) {
    long sum = 0;
    for (size_t i = 0; i < img.pixels.size(); i += 4) sum += img.pixels[i] + img.pixels[i + 1] + img.pixels[i + 2];
    return static_cast<int>(sum / static_cast<long>(img.pixels.size() / 4));
  }
  Vec3 lamp_, ground_, far_;
};

TEST_F(LightingTest, ANightFrameIsDarkerThanADayFrameAndItsLampsLightWhatIsNearThem) {
  for (Quality q : {Quality::Low, Quality::High}) {
    renderer_->scene().set_quality(q);
    start_village(1);
    RgbaImage day = draw_world();
    auto [day_near, day_far] = near_and_far(day);
    start_village(3);
    RgbaImage night = draw_world();
    auto [night_near, night_far] = near_and_far(night);
    EXPECT_LT(mean(night) * 2, mean(day)) << "quality " << static_cast<int>(q);
    EXPECT_NEAR(day_near, day_far, 60) << "a street lamp is off by day";
    EXPECT_GT(night_near, night_far + 60) << "quality " << static_cast<int>(q);
    object("Lighting/Lamps/Post1/Light")->set_active(false);
    EXPECT_GT(night_near, near_and_far(draw_world()).first + 40) << "it is the lamp that lights the ground";
  }
}

// Forty lamps in a row in front of the eye: all of them light the ground at medium and high, the
// eight nearest at low, with no pass a lamp.
TEST_F(LightingTest, ManyLampsAreDrawnAtOnce) {
  std::string lamps;
  for (int i = 0; i < 40; ++i)
    lamps += R"(,{"name": "lamp)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i % 2 ? 3 : -3) +
             ", 1.5, " + std::to_string(4 + i * 2) +
             R"(], "components": [{"type": "PointLight", "range": 3, "intensity": 3}]})";
  add_scene("street", R"({"objects": [
    {"name": "Lighting", "components": [{"type": "WorldLighting", "time_of_day": "night"}]},
    {"name": "eye", "position": [0, 12, -6], "rotation": [40, 0, 0], "components": [{"type": "Camera", "field_of_view": 70}]},
    {"name": "ground", "scale": [3, 1, 30], "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [0.8, 0.8, 0.8, 1]}]})" +
                          lamps + "]}");
  start("street");
  run_frames(1);
  const SceneObject& eye = *object("eye");
  for (Quality q : {Quality::Low, Quality::Medium, Quality::High}) {
    renderer_->scene().set_quality(q);
    RgbaImage img = draw(640, 360);
    int drawn = renderer_->scene().lights().count();
    EXPECT_EQ(drawn, q == Quality::Low ? 8 : 40) << "quality " << static_cast<int>(q);
    auto ground = [&](const Vec3& p) {
      auto [x, y] = on_screen(eye, p, 640, 360);
      return brightness(pixel(img, x, y));
    };
    int farthest = ground({3, 0.01f, 4 + 39 * 2}), between = ground({0, 0.01f, 4 + 39 * 2 + 6});
    if (q == Quality::Low)
      EXPECT_NEAR(farthest, between, 20) << "beyond the nearest eight, no lamp is drawn";
    else
      EXPECT_GT(farthest, between + 40) << "quality " << static_cast<int>(q);
  }
}

}  // namespace
}  // namespace fl::testing
