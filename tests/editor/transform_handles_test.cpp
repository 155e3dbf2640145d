#include "editor/transform_handles.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_object.h"

namespace fl::editor {
namespace {

// A box inside a parent turned a quarter about the vertical, seen from behind and above, 10 m off,
// where the handles are 1.5 m long.
class TransformHandlesTest : public ::testing::Test {
 protected:
  TransformHandlesTest() : parent(std::make_shared<SceneObject>("Parent")), box(std::make_shared<SceneObject>("Box")) {
    parent->transform.local_position = {0, 1, 0};
    parent->transform.local_rotation = Quat::from_euler_degrees({0, 90, 0});
    box->set_parent(parent.get(), false);
    box->transform.local_position = {0.3f, 0, 0};
  }
  void expect_on_screen(const Vec3& world, const Vec3& pixel) {
    auto p = to_screen(camera, world);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, pixel.x, 0.5f);
    EXPECT_NEAR(p->y, pixel.y, 0.5f);
  }

  ViewCamera camera{{0, 7, -8.3f}, Quat::from_euler_degrees({36.87f, -10, 0}), 60, 1280, 720};
  std::shared_ptr<SceneObject> parent, box;
  Snapping snapping;
};

TEST_F(TransformHandlesTest, ArrowsMoveAlongTheParentsAxesToTheGridAndBarsScaleInSteps) {
  struct Case {
    HandleMode mode;
    int axis;
    float handle_lengths;  // how far the pointer goes, tip to end, in handle lengths
    Vec3 expected;
  };
  const Case cases[] = {
      {HandleMode::move, 0, 2, {3, 0, 0}},          // 0.3 + 3 m, on the 1 m grid
      {HandleMode::move, 1, -0.4f, {0.3f, -1, 0}},  // 0.6 m down rounds to a whole metre
      {HandleMode::scale, 2, 0.5f, {1, 1, 1.5f}},
      {HandleMode::scale, 0, -3, {0.1f, 1, 1}},  // never to nothing
  };
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.axis);
    box->transform.local_position = {0.3f, 0, 0};
    box->transform.local_scale = {1, 1, 1};
    const auto outline = handle_outline(camera, *box, c.mode, c.axis, {});
    ASSERT_EQ(outline.size(), 2u);
    const Vec3 tip = outline[1], to = tip + (tip - outline[0]) * c.handle_lengths;
    ASSERT_EQ(handle_at(camera, *box, c.mode, {}, tip.x, tip.y), c.axis);
    HandleDrag drag(camera, *box, c.mode, c.axis, {}, tip.x, tip.y);
    drag.drag_to(to.x, to.y, snapping);
    EXPECT_NEAR(drag.value().x, c.expected.x, 1e-4);
    EXPECT_NEAR(drag.value().y, c.expected.y, 1e-4);
    EXPECT_NEAR(drag.value().z, c.expected.z, 1e-4);
    EXPECT_TRUE(drag.changed());
  }
  // In a parent twice the size, the 3 m the pointer goes are 1.5 of the parent's units.
  parent->transform.local_scale = {2, 2, 2};
  box->transform.local_position = {0.3f, 0, 0};
  {
    const auto outline = handle_outline(camera, *box, HandleMode::move, 0, {});
    const float lengths = 3 / handle_length(camera, *box);
    const Vec3 tip = outline[1], to = tip + (tip - outline[0]) * lengths;
    HandleDrag drag(camera, *box, HandleMode::move, 0, {}, tip.x, tip.y);
    drag.drag_to(to.x, to.y, Snapping{0.5f, 15, 0.1f});
    EXPECT_NEAR(drag.value().x, 2, 1e-4);  // 0.3 + 1.5, to the half metre grid
  }
  parent->transform.local_scale = {1, 1, 1};
  // The x arrow is the parent's x: a quarter turn about the vertical points it along world -z.
  box->transform.local_position = {0.3f, 0, 0};
  EXPECT_NEAR(handle_length(camera, *box), 1.5f, 1e-3);
  expect_on_screen(box->transform.position() + Vec3{0, 0, -1.5f},
                   handle_outline(camera, *box, HandleMode::move, 0, {})[1]);
}

// Dragging along a ring turns the object the way the ring runs: a point on the object's own axis
// that sat on the ring at its old angle sits on it at the new one.
TEST_F(TransformHandlesTest, RingsTurnTheirOwnAngleInAngleSteps) {
  struct Case {
    int axis;
    Vec3 tracked;  // an axis of the box that lies on the ring
    Vec3 expected;
  };
  const Vec3 euler{15, 30, 0};
  const Case cases[] = {
      {0, {0, 1, 0}, {45, 30, 0}},
      {1, {1, 0, 0}, {15, 60, 0}},
      {2, {1, 0, 0}, {15, 30, 30}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.axis);
    box->transform.local_rotation = Quat::from_euler_degrees(euler);
    const auto ring = handle_outline(camera, *box, HandleMode::rotate, c.axis, euler);
    ASSERT_EQ(ring.size(), 49u);  // a point every 7.5 degrees, closed
    // From the ring's point at the box's angle about it (a point every 7.5 degrees), 31 degrees
    // on in two moves, which the angle step takes to 30.
    auto angle = [&](const Vec3& v) { return c.axis == 0 ? v.x : c.axis == 1 ? v.y : v.z; };
    const int at = static_cast<int>(angle(euler) / 7.5f);
    const Vec3 from = ring[static_cast<size_t>(at)];
    const Vec3 to = ring[static_cast<size_t>(at + 4)] +
                    (ring[static_cast<size_t>(at + 5)] - ring[static_cast<size_t>(at + 4)]) * (1 / 7.5f);
    ASSERT_EQ(handle_at(camera, *box, HandleMode::rotate, euler, from.x, from.y), c.axis);
    HandleDrag drag(camera, *box, HandleMode::rotate, c.axis, euler, from.x, from.y);
    drag.drag_to(ring[static_cast<size_t>(at + 2)].x, ring[static_cast<size_t>(at + 2)].y, snapping);
    drag.drag_to(to.x, to.y, snapping);
    EXPECT_NEAR(drag.value().x, c.expected.x, 1e-3);
    EXPECT_NEAR(drag.value().y, c.expected.y, 1e-3);
    EXPECT_NEAR(drag.value().z, c.expected.z, 1e-3);
    const Vec3 tracked_tip =
        box->transform.position() + box->transform.rotation().rotate(c.tracked) * handle_length(camera, *box);
    const auto turned_ring = handle_outline(camera, *box, HandleMode::rotate, c.axis, drag.value());
    expect_on_screen(tracked_tip, turned_ring[static_cast<size_t>(std::lround(angle(drag.value()) / 7.5f))]);
  }
}

}  // namespace
}  // namespace fl::editor
