// The room the listener stands in, found from rays alone, in boxes of known size.
#include "engine/audio/acoustics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace fl {
namespace {

// The inside of an axis-aligned box (a room), seen from within it; `open_sides` walls left out
// (east, west, north, south in that order); no roof when `roof` is false; with `windows`, every
// wall open from 1 m to 2.2 m above the floor.
SoundRay box(Vec3 size, bool roof = true, int open_sides = 0, bool windows = false) {
  return [=](const Vec3& from, const Vec3& d, float max, const SceneObject*) -> std::optional<float> {
    const float inf = std::numeric_limits<float>::infinity();
    float best = inf;
    auto plane = [&](float at, float origin, float dir, bool present) {
      if (!present || std::abs(dir) < 1e-6f) return;
      float t = (at - origin) / dir;
      if (t > 0) best = std::min(best, t);
    };
    bool walls = !windows || from.y < 1 || from.y > 2.2f;  // the rays run level
    plane(size.x / 2, from.x, d.x, walls && open_sides < 1);
    plane(-size.x / 2, from.x, d.x, walls && open_sides < 2);
    plane(size.z / 2, from.z, d.z, walls && open_sides < 3);
    plane(-size.z / 2, from.z, d.z, walls && open_sides < 4);
    plane(size.y, from.y, d.y, roof);
    plane(0, from.y, d.y, true);  // the floor
    if (best > max) return std::nullopt;
    return best;
  };
}

TEST(AcousticsTest, TheRoomIsToldByItsRoofAndWalls) {
  const Vec3 ear{0, 1.6f, 0};
  struct Case {
    const char* name;
    SoundRay walls;
    Room expected;
  } cases[] = {
      {"no walls at all", nullptr, Room::outdoors},
      {"walls but no roof (a yard)", box({6, 3, 6}, false), Room::outdoors},
      {"a roof on posts (a canopy)", box({6, 3, 6}, true, 4), Room::outdoors},
      {"a cellar, 4 by 5 by 2.6", box({4, 2.6f, 5}), Room::small_room},
      {"a village house's room, 6 by 7 by 3", box({6, 3, 7}), Room::small_room},
      {"the same with windows all round", box({6, 3, 7}, true, 0, true), Room::small_room},
      {"a hall, 12 by 20 by 5", box({12, 5, 20}), Room::hall},
      {"a chapel, 10 by 18 by 8", box({10, 8, 18}), Room::hall},
      {"a warehouse, 30 by 50 by 9", box({30, 9, 50}), Room::warehouse},
      {"a low but huge shed, 40 by 40 by 5", box({40, 5, 40}), Room::warehouse},
  };
  for (const Case& c : cases) EXPECT_EQ(classify_room(c.walls, ear), c.expected) << c.name;
}

TEST(AcousticsTest, AWallBetweenCountsButTheGroundUnderASoundDoesNot) {
  SoundRay walls = [](const Vec3& from, const Vec3& d, float max, const SceneObject*) -> std::optional<float> {
    // The ground at y 0 and a wall across z 5.
    std::optional<float> hit;
    if (d.y < -1e-6f) hit = -from.y / d.y;
    if (d.z > 1e-6f && (5 - from.z) / d.z > 0) hit = std::min(hit.value_or(1e9f), (5 - from.z) / d.z);
    return hit && *hit <= max ? hit : std::nullopt;
  };
  EXPECT_TRUE(wall_between(walls, {0, 1.6f, 0}, {0, 1.6f, 10}));
  EXPECT_FALSE(wall_between(walls, {0, 1.6f, 0}, {0, 1.6f, 4}));
  EXPECT_FALSE(wall_between(walls, {0, 1.6f, 0}, {3, 0, 3})) << "a footstep on the ground";
}

TEST(AcousticsTest, TheReverbCrossfadesToTheNewRoom) {
  ListenerPlace place;
  SoundRay room = box({6, 3, 7});
  place.update(room, {0, 1.6f, 0}, 1.0 / 60);
  EXPECT_EQ(place.room(), Room::small_room);
  EXPECT_LT(place.mix()[static_cast<int>(Room::small_room)], 0.1f) << "it does not jump";
  for (int i = 0; i < 30; ++i) place.update(room, {0, 1.6f, 0}, 1.0 / 60);
  EXPECT_NEAR(place.mix()[static_cast<int>(Room::small_room)], 0.6f, 0.1f) << "halfway or so after half a second";
  for (int i = 0; i < 30; ++i) place.update(room, {0, 1.6f, 0}, 1.0 / 60);
  EXPECT_FLOAT_EQ(place.mix()[static_cast<int>(Room::small_room)], 1);
  EXPECT_FLOAT_EQ(place.indoors(), 1);
}

}  // namespace
}  // namespace fl
