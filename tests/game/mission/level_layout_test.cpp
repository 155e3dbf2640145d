// The shipped levels as places to fight in: each level's navigation mesh builds; every soldier and
// every objective stands on it and can be walked to from the player's start; no soldier starts in
// sight of the start nearer than 15 m; and whatever walks a route (villagers, runners, trucks,
// the tank) walks it clear of the buildings.
#include <gtest/gtest.h>

#include <functional>

#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "framework/enemy_health.h"
#include "framework/level_navigation.h"
#include "framework/level_survey.h"
#include "framework/player_controller.h"
#include "game/mission/level_handling.h"
#include "game/objects/char_walk.h"
#include "game/objects/diffuse_bomb.h"
#include "game/objects/explosive_object.h"
#include "game/objects/hostage_save.h"
#include "game/objects/path_follower.h"
#include "game/objects/soldier_enter.h"
#include "game/objects/soldier_running.h"
#include "game/objects/tank_movement.h"
#include "game/state/keys.h"
#include "support/app_test.h"

namespace {

using fl::Vec3;

struct LevelCase {
  int mode, level;
};

constexpr float kEye = 1.6f;

float ground_distance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Where an object meets the ground: the bottom of its collider (a zone, a drum, a pilot), else
// its place.
Vec3 foot(const fl::SceneObject& o) {
  auto* c = o.get_component<fl::Collider>();
  if (!c) return o.transform.position();
  if (auto* capsule = dynamic_cast<fl::CapsuleCollider*>(c))
    return c->world_center() - Vec3{0, capsule->height * c->world_scale().y / 2, 0};
  const fl::ShapeSize s = c->shape_size();
  return c->world_center() - Vec3{0, s.kind == fl::ShapeSize::Kind::Box ? s.half_extents.y : s.radius, 0};
}

class LevelLayout : public fl::testing::AppTest, public ::testing::WithParamInterface<LevelCase> {
 protected:
  void SetUp() override {
    auto [mode, level] = GetParam();
    prefs().set(keys::SelectMode, mode);
    prefs().set(keys::SelectLevel, level);
    start("Mode" + std::to_string(mode));
    run_frames(1);
    n_level_handeling::level_handeling::is_time = true;  // the briefing confirmed: the content comes on
    run_frames(2);
    content = object(fmt::format("LevelContent/Level{}Content", level));
    ASSERT_TRUE(content);
    mesh = fl::NavMesh::build(fw::level_geometry(app->scenes()));
    start_spot = fw::PlayerController::current()->transform().position();
  }

  // Every object below the level's content with a component of type T, switched on or not.
  template <typename T>
  std::vector<T*> all() {
    return content->get_components_in_children<T>(true);
  }

  // Whether a walker reaches `target` from the start: the mesh comes within `reach` of it (or,
  // for a thing that stands in the way itself, of some point round it `reach` away) on its level,
  // and the path from the start ends there.
  ::testing::AssertionResult walkable_to(const Vec3& target, float reach, const std::string& what,
                                         bool around = false) {
    std::vector<Vec3> tries{target};
    if (around)
      for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 0.785398f;
        tries.push_back(target + Vec3{std::cos(a) * reach, 0, std::sin(a) * reach});
      }
    bool on_mesh = false;
    for (const Vec3& t : tries) {
      auto ground = mesh->nearest(t);
      if (!ground || ground_distance(*ground, t) > (around ? 0.6f : reach) || std::abs(ground->y - t.y) > 1.2f) continue;
      on_mesh = true;
      auto path = mesh->find_path(start_spot, *ground);
      if (!path.empty() && fl::distance(path.back(), *ground) < 0.5f) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << what << " at " << target.x << ", " << target.y << ", " << target.z
                                         << (on_mesh ? " cannot be walked to from the start" : " stands off the navigation mesh");
  }

  fl::SceneObject* content = nullptr;
  std::unique_ptr<fl::NavMesh> mesh;
  Vec3 start_spot;
};

TEST_P(LevelLayout, EverySoldierAndObjectiveCanBeWalkedToFromTheStart) {
  auto soldiers = all<fw::EnemyHealth>();
  ASSERT_FALSE(soldiers.empty());
  for (fw::EnemyHealth* s : soldiers)
    EXPECT_TRUE(walkable_to(s->object().transform.position(), 0.5f, s->object().path()));
  // An objective's own collider keeps the mesh off its foot: it is reached from beside it.
  for (ExplosiveObject* e : all<ExplosiveObject>()) {
    const fl::ShapeSize size = e->object().get_component<fl::Collider>()->shape_size();
    EXPECT_TRUE(walkable_to(foot(e->object()), std::max(size.half_extents.x, size.half_extents.z) + 0.6f,
                            e->object().path(), true));
  }
  for (diffuse_bomb* b : all<diffuse_bomb>()) EXPECT_TRUE(walkable_to(foot(b->object()), 1.2f, b->object().path()));
  for (hostage_save* h : all<hostage_save>()) EXPECT_TRUE(walkable_to(foot(h->object()), 1.2f, h->object().path()));
  for (soldier_enter* z : all<soldier_enter>()) EXPECT_TRUE(walkable_to(foot(z->object()), 2.5f, z->object().path()));
  for (fl::CapsuleCollider* c : all<fl::CapsuleCollider>()) {
    if (c->is_trigger && (c->object().tag == "tank_bomb" || c->object().tag == "char_save")) {
      EXPECT_TRUE(walkable_to(foot(c->object()), 1.0f, c->object().path()));
    }
  }
}

TEST_P(LevelLayout, NoSoldierStartsInSightOfThePlayerNearerThan15Metres) {
  const Vec3 eye = start_spot + Vec3{0, kEye, 0};
  for (fw::EnemyHealth* s : all<fw::EnemyHealth>()) {
    const Vec3 head = s->object().transform.position() + Vec3{0, kEye, 0};
    const float d = fl::distance(eye, head);
    if (d >= 15) continue;
    auto wall = app->physics().raycast(eye, (head - eye).normalized(), d, fw::world_layers());
    EXPECT_TRUE(wall.has_value()) << s->object().path() << " stands " << d << " m from the start in plain sight";
  }
}

// A route's legs, each from one way-point to the next, swept at waist height by a body of
// `radius`, meet nothing of the level's still geometry.
void expect_clear_route(fl::PhysicsWorld& physics, const std::vector<fl::Ref<fl::SceneObject>>& path, float radius,
                        float waist, const std::string& what) {
  for (size_t i = 0; i < path.size(); ++i) {
    const Vec3 a = path[i]->transform.position(), b = path[(i + 1) % path.size()]->transform.position();
    const float length = fl::distance(a, b);
    if (length < 0.01f) continue;
    const Vec3 lift{0, waist, 0};
    auto hit = physics.sphere_cast(a + lift, radius, (b - a) / length, length, fw::world_layers());
    EXPECT_FALSE(hit.has_value()) << what << ": the leg from way-point " << i << " runs into "
                                  << (hit ? hit->collider->object().path() : "");
  }
}

TEST_P(LevelLayout, WhateverWalksARouteWalksItClearOfTheBuildings) {
  auto& physics = app->physics();
  for (char_walk* w : all<char_walk>()) expect_clear_route(physics, w->path, 0.25f, 0.1f, w->object().path());
  for (soldier_running* r : all<soldier_running>()) expect_clear_route(physics, r->path, 0.25f, 0.8f, r->object().path());
  for (pathFollower* t : all<pathFollower>()) expect_clear_route(physics, t->path, 1.1f, 1.3f, t->object().path());
  for (TankMovement* t : object(fmt::format("Levels/Level{}", GetParam().level))->get_components_in_children<TankMovement>(true))
    expect_clear_route(physics, t->path, 1.4f, 1.6f, t->object().path());
}

std::vector<LevelCase> shipped_levels() {
  std::vector<LevelCase> out;
  for (int mode : {1, 2})
    for (int level = 1; level <= 10; ++level) out.push_back({mode, level});
  return out;
}
INSTANTIATE_TEST_SUITE_P(Shipped, LevelLayout, ::testing::ValuesIn(shipped_levels()),
                         [](const auto& info) { return fmt::format("Mode{}Level{}", info.param.mode, info.param.level); });

}  // namespace
