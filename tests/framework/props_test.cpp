/*
 * Drives a crate, a falling sign, a mine and the object pool inside a small running scene and
 * checks what is left after hits. The fixture builds the yard, starts it and runs one frame, so
 * every test begins with started components. Damage goes in either straight at a component or
 * through a collider, and ends up in the same hit calls. Objects are looked up again by name after
 * a frame, because a destroyed one then comes back as null.
 */
#include "framework/props.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/enemy_health.h"
#include "framework/object_pool.h"
#include "framework/player_controller.h"
#include "framework/weapon_effects.h"
#include "support/app_test.h"

namespace fw {
namespace {

Hit damage(float amount) {
  Hit h;
  h.damage = amount;
  return h;
}

class PropsTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    // The floor box is 1 high and centred at y = -0.5, so its top lies at y = 0 and positions read
    // as heights. The soldier's sight range of 0 keeps his brain out of the way.
    add_scene("Yard", R"({"objects": [
      {"name": "Floor", "components": [{"type": "BoxCollider", "size": [60, 1, 60], "center": [0, -0.5, 0]}]},
      {"name": "Player", "template": "templates/player.json"},
      {"name": "Crate", "position": [3, 0.5, 0], "components": [{"type": "BoxCollider"}, {"type": "Breakable", "hit_points": 50, "broken": "Crate/Pieces"}],
       "children": [{"name": "Pieces", "active": false},
                    {"name": "Lid", "position": [0, 0.55, 0], "components": [{"type": "BoxCollider", "size": [1, 0.1, 1]}]}]},
      {"name": "Sign", "position": [-3, 4, 0], "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "is_kinematic": true},
                                                              {"type": "FallingObject", "hit_points": 30}]},
      {"name": "Mine", "position": [0, 0, 6], "components": [{"type": "SphereCollider", "is_trigger": true, "radius": 0.5}, {"type": "Mine", "damage": 100, "radius": 4}]},
      {"name": "Soldier", "template": "templates/soldier.json", "position": [0, 0, 8],
       "override": {".": {"EnemyBrain": {"sight_range": 0}}}},
      {"name": "Pool", "components": [{"type": "ObjectPool", "entries": [{"template_path": "templates/soldier.json", "size": 2}]}]}
    ]})");
    start("Yard");
    run_frames(1);
  }
};

TEST_F(PropsTest, ABreakableBreaksAtZeroLeavingItsPieces) {
  auto& crate = get<Breakable>("Crate");
  crate.hit(damage(30));
  EXPECT_FALSE(crate.broken_up());
  // The first hit leaves 50 - 30 = 20, so this one lands exactly on zero, the boundary at which
  // the crate must break.
  find_damageable(*object("Crate"))->hit(damage(20));
  run_frames(1);
  EXPECT_EQ(object("Crate"), nullptr);
  // Looked up without the crate's path, since the pieces have to outlive the parent they were
  // hidden under.
  EXPECT_TRUE(active("Pieces"));
}

// Every receiver takes a shot through the one interface: the nearest one up the tree from the
// collider hit (a soldier's part before his health, the crate for its lid).
TEST_F(PropsTest, AShotReachesTheNearestReceiverUpFromTheColliderHit) {
  auto shoot = [&](const char* path, float amount) {
    // The path must name an object that carries a collider itself, as the result is dereferenced
    // at once.
    deliver_hit(*object(path)->get_component<fl::Collider>(), damage(amount));
  };
  shoot("Soldier/Head", 10);
  EXPECT_FLOAT_EQ(get<EnemyHealth>("Soldier").hit_points, 90);
  shoot("Player", 15);
  EXPECT_FLOAT_EQ(get<PlayerController>("Player").hit_points, 85);
  // The lid has a collider but no hit points, so the search climbs to the crate: 50 - 20 = 30.
  shoot("Crate/Lid", 20);
  EXPECT_FLOAT_EQ(get<Breakable>("Crate").hit_points, 30);
  shoot("Sign", 30);
  EXPECT_TRUE(get<FallingObject>("Sign").falling());
}

TEST_F(PropsTest, AFallingObjectFallsOnceItsHitPointsAreGone) {
  // 30 - 10 leaves 20, so the sign must still hang at its height half a second later.
  get<FallingObject>("Sign").hit(damage(10));
  run_for(0.5);
  EXPECT_FLOAT_EQ(object("Sign")->transform.position().y, 4);
  get<FallingObject>("Sign").hit(damage(20));
  run_for(2);
  // A box 1 high comes to rest with its centre half a metre above the floor.
  EXPECT_NEAR(object("Sign")->transform.position().y, 0.5f, 0.05f);
}

TEST_F(PropsTest, AMineGoesOffAtAnyDamageAndHurtsWhatIsNearOnce) {
  get<Mine>("Mine").hit(damage(0.1f));
  run_frames(1);
  EXPECT_EQ(object("Mine"), nullptr);
  // The soldier stands 2 m from the mine: 100 × (1 − 2/4), once for both his colliders.
  EXPECT_FLOAT_EQ(get<EnemyHealth>("Soldier").hit_points, 50);
  EXPECT_FLOAT_EQ(get<PlayerController>("Player").hit_points, 100);  // 6 m away
  EXPECT_EQ(get<WeaponEffects>("Player").bursts(), 1);
  EXPECT_TRUE(active("Player/Explosion"));
  // The explosion belongs to the player's objects but must show where the mine stood.
  EXPECT_NEAR(fl::distance(object("Player/Explosion")->transform.position(), {0, 0, 6}), 0.0f, 1e-4f);
  run_for(2);
  EXPECT_FALSE(active("Player/Explosion"));
}

TEST_F(PropsTest, AMineGoesOffWhenThePlayerStepsOnIt) {
  // Half a metre from the mine's centre costs 100 × (1 - 0.5/4) = 87.5, which leaves 12.5.
  get<PlayerController>("Player").teleport({0, 0, 5.5f});
  run_for(0.1);
  EXPECT_EQ(object("Mine"), nullptr);
  EXPECT_FLOAT_EQ(get<PlayerController>("Player").hit_points, 100 - 100 * (1 - 0.5f / 4));
}

TEST_F(PropsTest, ThePoolHandsOutReadyCopiesAndTakesThemBack) {
  auto* pool = ObjectPool::current();
  ASSERT_NE(pool, nullptr);
  // Entries are numbered from 1, so 1 is the soldier entry with its two copies.
  EXPECT_EQ(pool->available(1), 2);
  fl::SceneObject* a = pool->spawn(1, {5, 0, 5});
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->active_in_hierarchy());
  EXPECT_EQ(a->transform.position(), (fl::Vec3{5, 0, 5}));
  EXPECT_EQ(pool->available(1), 1);
  pool->recycle(1, *a);
  EXPECT_FALSE(a->active_in_hierarchy());
  EXPECT_EQ(a->parent(), object("Pool"));
  EXPECT_EQ(pool->available(1), 2);
  pool->spawn(1, {}), pool->spawn(1, {});
  EXPECT_NE(pool->spawn(1, {}), nullptr);  // builds one more when none is left
}

TEST_F(PropsTest, ThePoolRefusesAnIndexItDoesNotHave) {
  auto* pool = ObjectPool::current();
  EXPECT_EQ(pool->spawn(0, {}), nullptr);
  EXPECT_TRUE(fl::log().contains("error: object pool \"Pool\" has no entry 0 (it has 1 to 1)"));
  // The sign never came from the pool. Handed back under an entry that does not exist, it is
  // destroyed rather than kept.
  pool->recycle(2, *object("Sign"));
  run_frames(1);
  EXPECT_EQ(object("Sign"), nullptr);
}

}  // namespace
}  // namespace fw
