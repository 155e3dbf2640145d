/*
 * Checks what the player sees and feels in a fight: bullet marks, hit markers, the damage
 * indicator, particles, tracers and view shake. Tests fire the gun through shoot_at or apply
 * damage and blasts directly, then read the HUD, the particle systems or the camera. These effects
 * fade with time, so waits between steps keep one shot's traces out of the next one's result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/matrix.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/ui/widgets.h"
#include "framework/combat_hud.h"
#include "framework/enemy_health.h"
#include "framework/object_pool.h"
#include "framework/player_controller.h"
#include "framework/view_shake.h"
#include "framework/weapon.h"
#include "framework/weapon_effects.h"
#include "framework/weapon_list.h"
#include "support/app_test.h"

namespace fw {
namespace {

// The player faces +z; a wall 6 m ahead, a steel tank ahead on the left, a soldier (brain off) to
// the right, a pool of three marks.
constexpr const char* kScene = R"({"objects": [
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [100, 1, 100], "center": [0, -0.5, 0]}]},
  {"name": "Player", "template": "templates/player.json"},
  {"name": "Wall", "position": [0, 1.5, 6], "scale": [8, 3, 0.4], "components": [
    {"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box"}]},
  {"name": "Soldier", "template": "templates/soldier.json", "position": [4, 0, 0], "rotation": [0, -90, 0],
   "override": {".": {"EnemyBrain": {"sight_range": 0}}}},
  {"name": "Tank", "position": [-4, 1, 3], "components": [
    {"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "cylinder", "material": "metal_grey"}]},
  {"name": "Marks", "components": [{"type": "ObjectPool", "bullet_marks": 3}]}
]})";

class CombatFeedbackTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    add_scene("Yard", kScene);
    start("Yard");
    run_frames(2);
  }
  PlayerController& player() { return get<PlayerController>("Player"); }
  CombatHud& hud() { return get<CombatHud>("Player/CombatHud"); }
  Weapon& gun() { return *get<WeaponList>("Player/Camera/Weapons").current_weapon(); }
  void shoot_at(const fl::Vec3& point) {
    player().look_at(point);
    run_for(0.3);  // past the fire rate
    ASSERT_TRUE(gun().fire());
  }
  // The wall's marks that show, by where they lie.
  std::vector<fl::Vec3> marks_on_wall() {
    std::vector<fl::Vec3> at;
    // A mark's own object hangs below another one, whose position is the place struck, so the
    // parent is read.
    for (auto* m : object("Wall")->get_components_in_children<BulletMark>())
      at.push_back(m->object().parent()->transform.position());
    return at;
  }
};

TEST_F(CombatFeedbackTest, BulletMarksComeFromABoundedPoolOldestTakenUpFirst) {
  // This must be the scene's own three-mark pool, or the count below would say nothing about its
  // limit.
  ASSERT_EQ(ObjectPool::keeping_marks(), &get<ObjectPool>("Marks"));
  // The wall is centred on z = 6 and is 0.4 thick, so its near face is at 6 - 0.2 = 5.8.
  const fl::Vec3 points[] = {{-2, 1, 5.8f}, {-1, 1.5f, 5.8f}, {0, 1, 5.8f}, {1, 2, 5.8f}};
  for (auto& p : points) shoot_at(p);
  auto marks = marks_on_wall();
  ASSERT_EQ(marks.size(), 3u);
  auto has_mark_near = [&](const fl::Vec3& p) {
    for (auto& m : marks)
      if (fl::distance(m, p) < 0.05f) return true;
    return false;
  };
  EXPECT_FALSE(has_mark_near(points[0])) << "the oldest was taken up for the fourth";
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(has_mark_near(points[i])) << "shot " << i + 1;
  // The wall is 8 × 3 × 0.4: a mark on it stays round.
  auto* mark = object("Wall")->get_components_in_children<BulletMark>()[0];
  // Each column's length is the scale along one of the mark's axes. Equal lengths for x and z mean
  // that the wall's uneven scale has been cancelled out.
  fl::Mat4 m = fl::world_matrix(mark->object());
  auto column = [&](int c) { return fl::Vec3{m(0, c), m(1, c), m(2, c)}.length(); };
  EXPECT_NEAR(column(0), column(2), 1e-4f);
}

struct HitCase {
  const char* part;
  float hit_points;  // the soldier's before the shot
  HitKind kind;
  const char* sound;
};

class HitMarkerTest : public CombatFeedbackTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitMarkerTest, TheMarkerTellsBodyHeadAndKillApart) {
  const HitCase& c = GetParam();
  get<EnemyHealth>("Soldier").hit_points = c.hit_points;
  shoot_at(object(std::string("Soldier/") + c.part)->transform.position());
  run_frames(1);
  EXPECT_EQ(hud().last_hit(), c.kind);
  EXPECT_STREQ(hit_sound(hud().last_hit()), c.sound);
  EXPECT_TRUE(get<fl::Image>("Player/CombatHud/HitMarker").enabled());
  run_for(0.6);
  EXPECT_FALSE(hud().marker_showing());
  EXPECT_FALSE(get<fl::Image>("Player/CombatHud/HitMarker").enabled());
}

// 100 hit points outlast one shot even to the head, while 20 do not outlast one to the body. The
// kill marker takes precedence over the part hit: a head shot at 20 gives kill, not head.
INSTANTIATE_TEST_SUITE_P(Kinds, HitMarkerTest,
                         ::testing::Values(HitCase{"Body", 100, HitKind::body, "hit_marker"},
                                           HitCase{"Head", 100, HitKind::head, "hit_marker_head"},
                                           HitCase{"Body", 20, HitKind::kill, "hit_marker_kill"},
                                           HitCase{"Head", 20, HitKind::kill, "hit_marker_kill"}));

TEST_F(CombatFeedbackTest, TheSurfaceHitPicksSparksDustOrAPuffAndOnlyPeopleTakeNoMark) {
  EXPECT_EQ(surface_of(*object("Wall")), Surface::stone);
  EXPECT_EQ(surface_of(*object("Tank")), Surface::metal);
  EXPECT_EQ(surface_of(*object("Soldier/Body")), Surface::flesh);
  auto& glow = get<fl::ParticleSystem>("Player/Effects/Glow");
  auto& haze = get<fl::ParticleSystem>("Player/Effects/Haze");
  struct Case {
    const char* target;
    bool sparks, dust, marked;
  };
  for (const Case& c : {Case{"Tank", true, true, true}, Case{"Soldier/Body", false, true, false}}) {
    run_for(0.5);  // the last shot's have gone
    ASSERT_TRUE(glow.particles().empty() && haze.particles().empty());
    shoot_at(object(c.target)->transform.position());
    size_t sparks = 0;
    // Not every glowing particle is taken for a spark; only fast, small ones count, above 1.5 in
    // speed and below 0.05 in size.
    for (auto& p : glow.particles()) sparks += p.velocity.length() > 1.5f && p.size < 0.05f ? 1 : 0;
    EXPECT_EQ(sparks > 0, c.sparks) << c.target;
    EXPECT_EQ(!haze.particles().empty(), c.dust) << c.target;
    EXPECT_EQ(!object(c.target)->get_components_in_children<BulletMark>().empty(), c.marked) << c.target;
  }
}

TEST_F(CombatFeedbackTest, AMissShowsNoMarker) {
  shoot_at({0, 1, 5.8f});
  run_frames(1);
  EXPECT_FALSE(hud().marker_showing());
}

TEST(Bearing, IsClockwiseFromAheadSeenFromAboveAndBehindIsPlus180) {
  struct Case {
    fl::Vec3 forward, from;
    float degrees;
  };
  // Bearings ignore height: {0, -1, 1} looks down but counts as straight ahead, so {1, 0, 1} is at
  // 45. Facing +x, which is itself at 90, a point at {5, 0, 5} lies at 45 - 90 = -45.
  const Case cases[] = {{{0, 0, 1}, {0, 0, 5}, 0},    {{0, 0, 1}, {5, 0, 0}, 90},  {{0, 0, 1}, {-5, 3, 0}, -90},
                        {{0, 0, 1}, {0, 0, -5}, 180}, {{1, 0, 0}, {0, 0, 5}, -90}, {{1, 0, 0}, {5, 0, 5}, -45},
                        {{0, -1, 1}, {1, 0, 1}, 45}};
  for (auto& c : cases) EXPECT_NEAR(bearing({0, 0, 0}, c.forward, c.from), c.degrees, 1e-3f);
}

TEST_F(CombatFeedbackTest, TheDamageIndicatorPointsAtTheShooterAsThePlayerTurns) {
  // The damage is applied without a shot, with the soldier named as its source. He stands at {4,
  // 0, 0} and the player faces +z, which gives a bearing of 90.
  player().apply_damage(10, object("Soldier"), false);
  run_frames(1);
  EXPECT_TRUE(hud().indicator_showing());
  EXPECT_NEAR(hud().indicator_bearing(), 90, 1) << "the soldier stands to the right";
  EXPECT_NEAR(get<fl::Image>("Player/CombatHud/Indicator").angle, 90, 1);
  EXPECT_GT(get<fl::Image>("Player/CombatHud/Vignette").color.a, 0.5f);
  player().look_at({0, 1.6f, -10});  // turned about: the soldier is now on the left
  // No new damage comes in; the bearing is worked out anew from the player's facing, so a half
  // turn takes 90 to -90.
  run_frames(1);
  EXPECT_NEAR(hud().indicator_bearing(), -90, 1);
  run_for(2);
  EXPECT_FALSE(hud().indicator_showing());
  EXPECT_FALSE(get<fl::Image>("Player/CombatHud/Vignette").enabled()) << "faded, and hit points are not low";
}

TEST_F(CombatFeedbackTest, ABlastReddensTheEdgesWithoutPointingAndLowHealthKeepsThemPulsing) {
  // A null source leaves nothing to point at, so only the edges redden. 100 - 75 = 25 hit points
  // remain, which keeps the vignette on after the 2 s in which an ordinary hit fades.
  player().apply_damage(75, nullptr, false);
  run_frames(1);
  EXPECT_FALSE(hud().indicator_showing());
  EXPECT_TRUE(get<fl::Image>("Player/CombatHud/Vignette").enabled());
  run_for(2);
  EXPECT_TRUE(get<fl::Image>("Player/CombatHud/Vignette").enabled()) << "25 hit points left: low";
}

TEST_F(CombatFeedbackTest, AnAutomaticGunShowsEveryThirdRoundsPath) {
  get<WeaponList>("Player/Camera/Weapons").select_weapon(4);  // eight rounds a second
  run_frames(1);
  ASSERT_GE(gun().fire_rate, Weapon::kAutomaticRate);
  auto& glow = get<fl::ParticleSystem>("Player/Effects/Glow");
  std::vector<int> traced;
  for (int shot = 1; shot <= 6; ++shot) {
    glow.clear();
    shoot_at({0, 1, 5.8f});
    // A tracer is a stretched particle faster than 50. The shot's number is added once for each
    // one found, so {3, 6} also requires exactly one tracer per traced shot.
    for (auto& p : glow.particles())
      if (p.stretch > 0 && p.velocity.length() > 50) traced.push_back(shot);
  }
  EXPECT_EQ(traced, (std::vector<int>{3, 6}));
}

TEST_F(CombatFeedbackTest, ABlastShakesTheViewLessWithDistanceAndNotAtAllFarOff) {
  auto& effects = get<WeaponEffects>("Player");
  auto& shake = get<ViewShake>("Player/Camera");
  float felt[3];
  const float metres[] = {5, 20, 60};
  for (int i = 0; i < 3; ++i) {
    run_for(1.5);  // the last one has died away
    ASSERT_EQ(shake.shake_degrees(), 0);
    // The blasts go off behind the player at 5, 20 and 60 m, and the shake is read at once, before
    // a frame can weaken it.
    effects.explosion_at({0, 0, -metres[i]});
    felt[i] = shake.shake_degrees();
  }
  EXPECT_GT(felt[0], felt[1]);
  EXPECT_GT(felt[1], 0);
  EXPECT_EQ(felt[2], 0);
}

TEST_F(CombatFeedbackTest, AShotKicksTheViewNotTheAimAndTheKickSettles) {
  auto& camera = get<fl::Camera>("Player/Camera");
  fl::Quat aim = object("Player/Camera")->transform.rotation();
  shoot_at(object("Player/Camera")->transform.position() + aim.rotate({0, 0, 10}));
  // look_at inside shoot_at may turn the camera, so the aim to compare with is read again after
  // it.
  aim = object("Player/Camera")->transform.rotation();
  run_frames(1);
  // The kick lives in view_offset: turned by it, the forward vector gains height, while the camera
  // object's rotation stays equal.
  EXPECT_GT(camera.view_offset.rotate({0, 0, 1}).y, 0.005f) << "tipped up";
  EXPECT_EQ(object("Player/Camera")->transform.rotation(), aim);
  run_for(0.2);
  EXPECT_NEAR(camera.view_offset.rotate({0, 0, 1}).y, 0, 1e-3f);
}

}  // namespace
}  // namespace fw
