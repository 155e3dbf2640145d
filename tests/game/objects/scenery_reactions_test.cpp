// What the scenery does about the fight: those standing about cower while shots are fired near
// them, and a tank's turret follows the player.
#include <gtest/gtest.h>

#include "engine/render/matrix.h"
#include "engine/render/mesh_renderer.h"
#include "framework/enemy_brain.h"
#include "game/objects/cower_at_gunfire.h"
#include "game/objects/turret_aim.h"
#include "support/app_test.h"

namespace {

class SceneryReactionsTest : public fl::testing::AppTest {
 protected:
  float x(const std::string& path) { return object(path)->transform.position().x; }
};

// Someone standing about cowers while shots land near and stands up once it is calm; a villager
// walking his route keeps walking it.
TEST_F(SceneryReactionsTest, ThoseStandingAboutCowerWhileShotsAreNearAndWalkersWalkOn) {
  add_scene("street", R"({"objects": [
    {"name": "P0", "position": [100, 0, 0]},
    {"name": "Walker", "components": [{"type": "char_walk", "path": ["P0"]}, {"type": "CowerAtGunfire", "range": 25}],
     "children": [{"name": "Model", "components": [{"type": "MeshRenderer", "model": "people/villager"}, {"type": "ClipPlayer", "clip": "walk"}]}]},
    {"name": "Bystander", "position": [0, 0, 3], "components": [{"type": "CowerAtGunfire", "range": 25, "calmSeconds": 2}],
     "children": [{"name": "Model", "components": [{"type": "MeshRenderer", "model": "people/villager"}, {"type": "ClipPlayer", "clip": "idle"}]}]}]})");
  start("street");
  auto& clips = get<fl::ClipPlayer>("Bystander/Model");
  auto& bystander = get<CowerAtGunfire>("Bystander");
  run_for(0.5);
  fw::EnemyBrain::hear_shot({40, 0, 0}, {40, 0, 10}, true);  // out of range
  run_for(0.1);
  EXPECT_FALSE(bystander.cowering());
  float before = x("Walker");

  for (int i = 0; i < 6; ++i) {  // a fight close by, a shot every half second
    fw::EnemyBrain::hear_shot({10, 0, 5}, {10, 0, 15}, true);
    run_for(0.5);
    EXPECT_TRUE(bystander.cowering()) << i;
    EXPECT_EQ(clips.clip, "cower");
  }
  EXPECT_NEAR(x("Walker"), before + 3, 0.1f) << "the walker keeps to his route at 1 m/s";
  EXPECT_EQ(get<fl::ClipPlayer>("Walker/Model").clip, "walk");

  run_for(2.2);
  EXPECT_FALSE(bystander.cowering());
  EXPECT_EQ(clips.clip, "idle");
}

// The turret node's forward in the world, as the renderer poses it.
fl::Vec3 turret_forward(const fl::SceneObject& model_object) {
  auto model = fl::ModelLibrary::shipped().get("tank");
  auto nodes = model->node_matrices(model_object.get_component<fl::ClipPlayer>()->pose(*model));
  fl::Mat4 m = fl::world_matrix(model_object) * nodes[static_cast<size_t>(model->node("turret"))];
  fl::Vec3 f = m.transform_point({0, 0, 1}) - m.transform_point({0, 0, 0});
  return fl::Vec3{f.x, 0, f.z}.normalized();
}

TEST_F(SceneryReactionsTest, ATurretTurnsTowardThePlayerAtItsSpeedAndSweepsWhenHeIsFar) {
  add_scene("park", R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "scale": [500, 1, 500], "components": [{"type": "BoxCollider"}]},
    {"name": "Player", "template": "templates/player.json", "position": [-20, 0, 20]},
    {"name": "Tank", "position": [0, 0, 0], "rotation": [0, 90, 0], "children": [
      {"name": "Model", "components": [{"type": "MeshRenderer", "model": "tank"}, {"type": "ClipPlayer"},
                                       {"type": "TurretAim", "range": 60, "turnSpeed": 30, "sweep": 20}]}]}]})");
  start("park");
  auto& aim = get<TurretAim>("Tank/Model");
  // The tank faces +x; the player stands 135 degrees to its left.
  run_for(1.0);
  EXPECT_NEAR(aim.turn(), -30, 1.5f) << "no faster than its turn speed";
  run_for(5.0);
  EXPECT_NEAR(aim.turn(), -135, 1);
  fl::Vec3 to_player = fl::Vec3{-20, 0, 20}.normalized(), f = turret_forward(*object("Tank/Model"));
  EXPECT_GT(fl::dot(f, to_player), 0.99f) << f.x << ", " << f.z;

  object("Player")->transform.set_position({-200, 0, 200});
  run_for(6.0);
  for (int i = 0; i < 30; ++i) {
    EXPECT_LE(std::abs(aim.turn()), 20.5f) << "back to its sweep";
    run_for(0.5);
  }
}

}  // namespace
