// The soldier's model and the player's gun move with what they do: a shot soldier plays its fall
// and lies on the ground, upright in the world while its colliders tip over; a soldier recoils as
// it shoots; the gun kicks back
// on a shot and settles again.
#include <gtest/gtest.h>

#include "engine/render/matrix.h"
#include "engine/render/mesh_renderer.h"
#include "framework/enemy_brain.h"
#include "framework/enemy_health.h"
#include "framework/player_controller.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"
#include "range_scene.h"
#include "support/app_test.h"

namespace fw {
namespace {

class AnimationTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    add_scene("Range", testing::kRangeScene);
    start("Range");
    run_frames(1);
  }
  // Where the soldier model's head is in the world now.
  fl::Vec3 head() {
    fl::SceneObject& model = *object("Soldier/Model");
    auto shape = fl::ModelLibrary::shipped().get(model.get_component<fl::MeshRenderer>()->model);
    auto nodes = shape->node_matrices(model.get_component<fl::ClipPlayer>()->pose(*shape));
    return (fl::world_matrix(model) * nodes[shape->node("head")]).transform_point({0, 0, 0});
  }
};

TEST_F(AnimationTest, AShotSoldierFallsAndLiesAsABody) {
  EXPECT_GT(head().y, 1.4f) << "standing";
  auto& player = get<PlayerController>("Player");
  player.look_at(object("Soldier/Head")->transform.position());
  run_for(0.3);
  for (int i = 0; i < 5 && !get<EnemyHealth>("Soldier").dead(); ++i) {
    ASSERT_TRUE(get<WeaponList>("Player/Camera/Weapons").current_weapon()->fire());
    run_for(0.3);
  }
  ASSERT_TRUE(get<EnemyHealth>("Soldier").dead());
  EXPECT_EQ(get<fl::ClipPlayer>("Soldier/Model").clip, "die");
  run_for(3);
  fl::Vec3 lying = head();
  EXPECT_LT(lying.y, 0.6f) << "on the ground";
  EXPECT_GT(lying.y, -0.2f) << "not sunk into it";
  run_for(2);
  EXPECT_NEAR(head().y, lying.y, 1e-3f) << "and stays there";
}

TEST_F(AnimationTest, ASoldierRecoilsAsItShootsAndAimsAgain) {
  auto& brain = get<EnemyBrain>("Soldier");
  brain.sight_range = 50;
  auto& clips = get<fl::ClipPlayer>("Soldier/Model");
  for (int frame = 0; frame < 600 && brain.shots_fired == 0; ++frame) run_frames(1);
  ASSERT_GT(brain.shots_fired, 0) << "the soldier never shot";
  EXPECT_EQ(clips.clip, "fire");
  run_for(0.4);
  EXPECT_EQ(clips.clip, "aim");
}

TEST_F(AnimationTest, TheGunKicksBackOnAShotAndSettles) {
  fl::SceneObject& weapons = *object("Player/Camera/Weapons");
  run_for(0.5);
  float rest = weapons.transform.local_position.z;
  ASSERT_TRUE(get<WeaponList>("Player/Camera/Weapons").current_weapon()->fire());
  run_frames(1);
  EXPECT_LT(weapons.transform.local_position.z, rest - 0.02f) << "kicked back";
  run_for(1);
  EXPECT_NEAR(weapons.transform.local_position.z, rest, 0.005f) << "settled";
}

}  // namespace
}  // namespace fw
