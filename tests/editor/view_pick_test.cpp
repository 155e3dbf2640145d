/*
 * Checks picking by a round trip: a world point is projected to a pixel, the pixel becomes a ray,
 * and the ray must find the expected object in one shared list of roots. The objects carry a mesh,
 * a collider or neither, and stand apart so that one camera serves all the picks. Projection
 * behind the camera and rounding to a step are checked last.
 */
#include "editor/view_pick.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace fl::editor {
namespace {

std::shared_ptr<SceneObject> box(const std::string& name, const Vec3& at, const Vec3& scale) {
  auto o = std::make_shared<SceneObject>(name);
  o->transform.local_position = at;
  o->transform.local_scale = scale;
  o->add_component<MeshRenderer>();
  return o;
}

TEST(ViewPickTest, TheNearestBoxUnderThePixelIsPicked) {
  ViewCamera camera{{0, 1, -10}, Quat::from_euler_degrees({0, 0, 0}), 60, 1280, 720};
  auto near = box("Near", {0, 1, 0}, {1, 1, 1});
  auto far = box("Far", {0, 1, 10}, {4, 4, 4});
  auto wide = box("Wide", {6, 1, 0}, {3, 1, 1});
  auto hidden = box("Hidden", {-6, 1, 0}, {1, 1, 1});
  hidden->set_active(false);
  // A building: its box collider stands for the model it holds.
  auto building = std::make_shared<SceneObject>("Building");
  building->transform.local_position = {-14, 2, 5};
  building->add_component<BoxCollider>().size = {4, 4, 4};
  // A soldier's body: its capsule.
  auto body = std::make_shared<SceneObject>("Body");
  body->transform.local_position = {12, 1, 0};
  body->add_component<CapsuleCollider>().radius = 0.4f;
  auto way_point = std::make_shared<SceneObject>("P0");
  way_point->transform.local_position = {-3, 0, -5};
  // far is listed before near, so a pick that took the first hit in list order would fail.
  std::vector<std::shared_ptr<SceneObject>> roots{far, near, wide, hidden, building, body, way_point};

  auto at = [&](const Vec3& world) {
    auto p = to_screen(camera, world);
    EXPECT_TRUE(p.has_value());
    return pick(roots, ray_through(camera, p->x, p->y));
  };
  EXPECT_EQ(at({0, 1, 0}), near.get());
  // At z -0.5 this ray is at y 1 + 1.5 * 9.5 / 20 = 1.71, over the near box's top at 1.5.
  EXPECT_EQ(at({0, 2.5f, 10}), far.get());  // above the near box, on the far one
  EXPECT_EQ(at({7.2f, 1, 0}), wide.get());  // inside the scaled box only
  EXPECT_EQ(at({-6, 1, 0}), nullptr);       // switched off
  EXPECT_EQ(at({0, 8, 0}), nullptr);
  EXPECT_EQ(at({-15.5f, 3.5f, 5}), building.get());
  EXPECT_EQ(at({12.3f, 1.9f, 0}), body.get());
  EXPECT_EQ(at({12, 2.3f, 0}), nullptr);  // above it
  EXPECT_EQ(at({-3.2f, 0.2f, -5}), way_point.get());
  EXPECT_EQ(at({-3, 0.5f, -5}), nullptr);
  EXPECT_FALSE(to_screen(camera, {0, 1, -20}).has_value());
  // 1.26 / 0.5 = 2.52 rounds to 3 steps, which is 1.5; a step of 0 leaves the value as it is.
  EXPECT_FLOAT_EQ(snap(1.26f, 0.5f), 1.5f);
  EXPECT_FLOAT_EQ(snap(1.26f, 0), 1.26f);
}

}  // namespace
}  // namespace fl::editor
