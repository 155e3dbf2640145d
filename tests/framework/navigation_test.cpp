#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_mesh.h"
#include "framework/enemy_brain.h"
#include "framework/level_navigation.h"
#include "framework/player_controller.h"
#include "game/state/keys.h"
#include "support/app_test.h"

namespace fw {
namespace {

// The player at the origin; a soldier 12 m ahead behind a building 12 m wide that hides him.
constexpr const char* kBuildingScene = R"({"objects": [
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [60, 1, 60], "center": [0, -0.5, 0]}]},
  {"name": "Building", "position": [0, 2, 6], "components": [{"type": "BoxCollider", "size": [12, 4, 3]}]},
  {"name": "Player", "template": "templates/player.json"},
  {"name": "Soldier", "template": "templates/soldier.json", "position": [0, 0, 12], "rotation": [0, 180, 0]}
]})";

// A house's 1.2 m door, 2.2 m high, in a wall 0.25 m thick: a soldier walks through it wherever
// the house stands against the mesh's voxel grid, and whichever way it faces.
TEST(NavMesh, ADoorStaysOpenWhereverTheHouseStands) {
  for (float y : {0.0f, 0.05f})
    for (float shift = 0; shift < 0.3f; shift += 0.023f)
      for (float turn : {0.0f, 90.0f}) {
        const fl::Quat q = fl::Quat::from_euler_degrees({0, turn, 0});
        auto at = [&](float x, float up, float z) { return q.rotate({x + shift, up, z}); };
        fl::NavTriangles g;
        g.add_box({0, -0.5f, 0}, {}, {30, 0.5f, 30});
        g.add_box(at(-14.7f, y + 1.5f, 4.125f), q, {15.3f, 1.5f, 0.125f});  // the wall left of the door
        g.add_box(at(16.4f, y + 1.5f, 4.125f), q, {14.6f, 1.5f, 0.125f});   // and right of it
        g.add_box(at(1.2f, y + 2.6f, 4.125f), q, {0.6f, 0.4f, 0.125f});     // the lintel
        auto path = fl::NavMesh::build(g)->find_path(at(1.2f, 0, 10), at(1.2f, 0, 0));
        ASSERT_FALSE(path.empty());
        EXPECT_LT(fl::distance(path.back(), at(1.2f, 0, 0)), 0.5f) << "shut at " << shift << " m, turned " << turn;
      }
}

class BuildingTest : public fl::testing::AppTest {};

// The mesh is built in pieces side by side; wherever a piece ends, the mesh is the one the whole
// level would give: the ground goes on, a crate's top too small to stand on is left out and a
// platform's top is kept, wherever they stand.
TEST(NavMesh, TheMeshIsTheSameWhereverItsPiecesMeet) {
  struct Block {
    float half;
    bool top_kept;
  };
  for (Block block : {Block{0.8f, false}, Block{2.5f, true}})
    for (float x = -12; x <= 12; x += 0.7f) {
      fl::NavTriangles g;
      g.add_box({0, -0.5f, 0}, {}, {30, 0.5f, 30});
      g.add_box({x, 0.5f, x}, {}, {block.half, 0.5f, block.half});
      auto mesh = fl::NavMesh::build(g);
      auto top = mesh->nearest({x, 1.2f, x});
      ASSERT_TRUE(top);
      EXPECT_EQ(top->y > 0.5f, block.top_kept) << "a block " << 2 * block.half << " m across at " << x;
      auto path = mesh->find_path({-20, 0, -28}, {28, 0, 20});  // beside the blocks' diagonal
      ASSERT_FALSE(path.empty());
      EXPECT_NEAR(fl::NavMesh::length(path), std::sqrt(2.0f) * 48, 0.5f) << "the block at " << x;
    }
}

TEST_F(BuildingTest, ASoldierBehindABuildingWalksAroundItToThePlayer) {
  add_scene("Building", kBuildingScene);
  start("Building");
  run_frames(1);
  auto& brain = get<EnemyBrain>("Soldier");
  brain.alert({0, 1.6f, 0});
  for (int frame = 0; frame < 12 * 60 && brain.state() != EnemyBrain::State::Engage; ++frame) run_frames(1);
  ASSERT_EQ(brain.state(), EnemyBrain::State::Engage) << "never came round to shoot";
  fl::Vec3 at = object("Soldier")->transform.position();
  EXPECT_TRUE(std::abs(at.x) > 5.5f || at.z < 4.5f) << "stuck behind the building at " << at.x << ", " << at.z;
}

// Distance on the ground from `p` to the nearest leg of a path.
float ground_distance_to(const std::vector<fl::Vec3>& path, const fl::Vec3& p) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    fl::Vec3 a{path[i].x, 0, path[i].z}, b{path[i + 1].x, 0, path[i + 1].z}, q{p.x, 0, p.z};
    fl::Vec3 ab = b - a;
    float t = ab.length() > 0 ? std::clamp(fl::dot(q - a, ab) / fl::dot(ab, ab), 0.0f, 1.0f) : 0;
    best = std::min(best, fl::distance(a + ab * t, q));
  }
  return best;
}

// A fuel drum on open ground, and a fuel tank that appears later (as a level's do once its drums
// are gone).
constexpr const char* kDepotScene = R"({"objects": [
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [40, 1, 40], "center": [0, -0.5, 0]}]},
  {"name": "Drum", "template": "templates/pieces/drum.json", "position": [0, 0.45, 0]},
  {"name": "Tanks", "active": false, "children": [
    {"name": "Tank", "position": [0, 1.05, 10], "scale": [1.9, 2.1, 4], "components": [{"type": "MeshCollider"}]}
  ]}
]})";

TEST_F(BuildingTest, PathsGoRoundDrumsAndTanksEvenOnesThatAppearLater) {
  add_scene("Depot", kDepotScene);
  start("Depot");
  run_frames(1);
  const fl::NavMesh* mesh = level_navigation();
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(ground_distance_to(mesh->find_path({-5, 0, 0}, {5, 0, 0}), {0, 0, 0}), 0.6f) << "through the drum";
  EXPECT_LT(ground_distance_to(mesh->find_path({-5, 0, 10}, {5, 0, 10}), {0, 0, 10}), 0.1f) << "no tank yet";
  object("Tanks")->set_active(true);
  run_frames(1);
  mesh = level_navigation();
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(ground_distance_to(mesh->find_path({-5, 0, 10}, {5, 0, 10}), {0, 0, 10}), 2.2f) << "through the tank";
}

}  // namespace
}  // namespace fw
