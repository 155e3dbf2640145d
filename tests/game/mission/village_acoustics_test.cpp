// The rebuilt village is heard as its places are, with no zone placed by hand: its houses' rooms
// as small rooms, the market hall and the chapel as halls or larger, and anywhere without a roof
// as the open air.
#include <gtest/gtest.h>

#include <string>

#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "framework/level_navigation.h"
#include "framework/level_survey.h"
#include "framework/player_controller.h"
#include "game/state/keys.h"
#include "support/app_test.h"

namespace {

using fl::Room;
using fl::Vec3;

using VillageAcousticsTest = fl::testing::AppTest;

TEST_F(VillageAcousticsTest, EachPlaceSoundsAsWhatItIs) {
  prefs().set(keys::SelectLevel, 1);
  start("Mode1");
  run_frames(1);
  for (const char* levels : {"Levels", "LevelContent"}) object(levels)->set_active(false);  // the map alone
  auto mesh = fl::NavMesh::build(fw::level_geometry(app->scenes()));
  auto& physics = app->physics();
  int open = 0, open_heard_open = 0, in_houses = 0, small_rooms = 0, in_halls = 0, halls_heard_small = 0;
  for (const fw::WalkableSpot& spot :
       fw::walkable_spots(*mesh, fw::PlayerController::current()->transform().position(), 3)) {
    if (!physics.overlap_sphere(spot.at + Vec3{0, 0.6f, 0}, 0.2f, fw::world_layers()).empty()) continue;  // a pillar
    const Vec3 ear = spot.at + Vec3{0, 1.6f, 0};
    const Room room = app->audio().room_at(ear);
    auto roof = physics.raycast(ear, {0, 1, 0}, 40, fw::world_layers());
    if (!roof) {
      ++open;
      open_heard_open += room == Room::outdoors;
      continue;
    }
    const fl::SceneObject* building = roof->collider->object().parent();
    const std::string name = building ? building->name : "";
    if (name.starts_with("House")) {
      ++in_houses;
      small_rooms += room == Room::small_room;
    } else if (name == "Market" || name == "Chapel") {
      ++in_halls;
      halls_heard_small += room == Room::small_room;
    }
  }
  EXPECT_GT(open, 200);
  EXPECT_EQ(open_heard_open, open);
  ASSERT_GT(in_houses, 50);
  EXPECT_GE(small_rooms, in_houses * 3 / 4) << "of " << in_houses << " places in the houses";
  ASSERT_GT(in_halls, 5);
  EXPECT_EQ(halls_heard_small, 0) << "of " << in_halls << " places in the market hall and the chapel";
}

}  // namespace
