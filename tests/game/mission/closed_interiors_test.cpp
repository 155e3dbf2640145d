// Inside the shipped maps' buildings the world is closed: from every point a player reaches under
// a roof, a look in any direction meets a drawn wall, floor or ceiling from its front, where the
// colliders also are, or it leaves through a door or window into the open. A wall drawn from one
// side only (seen through from inside) or a collider with nothing drawn fails.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/matrix.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/model_colliders.h"
#include "framework/level_navigation.h"
#include "framework/level_survey.h"
#include "framework/player_controller.h"
#include "game/mission/level_handling.h"
#include "game/state/keys.h"
#include "support/app_test.h"

namespace {

using fl::Vec3;

constexpr float kLookFar = 50;
constexpr float kDrawnBehindCollider = 0.35f;  // a stair's ramp lies over its drawn steps

// The triangles a model draws in the world, with which way their fronts face.
struct DrawnMesh {
  std::string what;
  std::vector<std::array<Vec3, 3>> triangles;
  bool one_sided = false;  // a closed surface: only its fronts are drawn
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
};

struct Look {
  float distance;
  bool from_front;
  const DrawnMesh* mesh;
};

std::optional<float> hit_box(const Vec3& o, const Vec3& d, const Vec3& lo, const Vec3& hi) {
  float t0 = 0, t1 = kLookFar;
  for (int k = 0; k < 3; ++k) {
    const float ok = (&o.x)[k], dk = (&d.x)[k], l = (&lo.x)[k], h = (&hi.x)[k];
    if (std::abs(dk) < 1e-9f) {
      if (ok < l || ok > h) return std::nullopt;
      continue;
    }
    float a = (l - ok) / dk, b = (h - ok) / dk;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a), t1 = std::min(t1, b);
    if (t0 > t1) return std::nullopt;
  }
  return t0;
}

// The nearest drawn triangle along the ray, and whether it is met from its front.
std::optional<Look> nearest_drawn(const std::vector<DrawnMesh>& meshes, const Vec3& o, const Vec3& d) {
  std::optional<Look> best;
  for (const DrawnMesh& m : meshes) {
    auto enter = hit_box(o, d, m.lo, m.hi);
    if (!enter || (best && *enter > best->distance)) continue;
    for (const auto& t : m.triangles) {
      const Vec3 e1 = t[1] - t[0], e2 = t[2] - t[0], p = fl::cross(d, e2);
      const float det = fl::dot(e1, p);
      if (std::abs(det) < 1e-9f) continue;
      const Vec3 s = o - t[0];
      const float u = fl::dot(s, p) / det;
      if (u < 0 || u > 1) continue;
      const Vec3 q = fl::cross(s, e1);
      const float v = fl::dot(d, q) / det, dist = fl::dot(e2, q) / det;
      if (v < 0 || u + v > 1 || dist <= 1e-4f || (best && dist >= best->distance)) continue;
      // Triangles wind counter-clockwise seen from their front (the model loader's frame).
      best = Look{dist, !m.one_sided || fl::dot(fl::cross(e1, e2), d) < 0, &m};
    }
  }
  return best;
}

// Whether a look a hair's breadth beside this one meets something drawn about as far as the
// collider: a look that grazes an edge may meet the collider's box and pass the drawn one.
bool drawn_nearby(const std::vector<DrawnMesh>& meshes, const Vec3& eye, const Vec3& d, float distance) {
  const Vec3 side = fl::cross(d, std::abs(d.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}).normalized(), up = fl::cross(side, d);
  for (const Vec3& off : {side, side * -1, up, up * -1}) {
    auto drawn = nearest_drawn(meshes, eye + off * 0.03f, d);
    if (drawn && drawn->distance < distance + kDrawnBehindCollider) return true;
  }
  return false;
}

std::vector<DrawnMesh> drawn_meshes(fl::SceneObject& map) {
  std::vector<DrawnMesh> out;
  for (fl::MeshRenderer* r : map.get_components_in_children<fl::MeshRenderer>()) {
    if (r->model.empty()) continue;
    auto model = fl::ModelLibrary::shipped().get(r->model);
    const fl::Mat4 place = fl::world_matrix(r->object());
    const auto nodes = model->node_matrices(model->rest_pose());
    for (size_t n = 0; n < model->nodes.size(); ++n) {
      if (model->nodes[n].mesh < 0 || model->nodes[n].collision) continue;
      const fl::Mat4 to_world = place * nodes[n];
      for (const fl::ModelPrimitive& p : model->meshes[model->nodes[n].mesh]) {
        DrawnMesh m;
        m.what = r->object().path() + " (" + p.material + ")";
        const fl::Winding w = fl::outward_winding(p);
        m.one_sided = w != fl::Winding::Open;
        for (size_t i = 0; i + 2 < p.indices.size(); i += 3) {
          std::array<Vec3, 3> t;
          for (int k = 0; k < 3; ++k) {
            t[k] = to_world.transform_point(p.vertices[p.indices[i + k]].position);
            m.lo = {std::min(m.lo.x, t[k].x), std::min(m.lo.y, t[k].y), std::min(m.lo.z, t[k].z)};
            m.hi = {std::max(m.hi.x, t[k].x), std::max(m.hi.y, t[k].y), std::max(m.hi.z, t[k].z)};
          }
          if (w == fl::Winding::Clockwise) std::swap(t[1], t[2]);
          m.triangles.push_back(t);
        }
        out.push_back(std::move(m));
      }
    }
  }
  return out;
}

class ClosedInteriors : public fl::testing::AppTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClosedInteriors, EveryLookFromInsideMeetsADrawnWallOrLeavesThroughAnOpening) {
  prefs().set(keys::SelectLevel, 1);
  start("Mode" + std::to_string(GetParam()));
  run_frames(1);
  for (const char* levels : {"Levels", "LevelContent"}) object(levels)->set_active(false);  // the map alone
  fl::SceneObject* map = object("Map");
  ASSERT_TRUE(map);
  const std::vector<DrawnMesh> meshes = drawn_meshes(*map);
  auto mesh = fl::NavMesh::build(fw::level_geometry(app->scenes()));
  auto& physics = app->physics();

  // Looks to the 26 neighbours of a cube, turned a little so none grazes a wall's edge exactly
  // (the map is laid out on a grid); the eye stands a little off the grid for the same reason.
  std::vector<Vec3> looks;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      for (int z = -1; z <= 1; ++z)
        if (x || y || z) looks.push_back(Vec3{x + 0.0123f, y + 0.0071f, z + 0.0193f}.normalized());
  int inside = 0, failures = 0;
  for (const fw::WalkableSpot& spot : fw::walkable_spots(*mesh, fw::PlayerController::current()->transform().position(), 3)) {
    // The mesh's edges are simplified: a spot may fall inside a pillar, where nobody stands.
    if (!fw::under_roof(physics, spot.at) || !physics.overlap_sphere(spot.at + Vec3{0, 0.6f, 0}, 0.2f, fw::world_layers()).empty())
      continue;
    ++inside;
    const Vec3 eye = spot.at + Vec3{0.0137f, 1.5f, 0.0291f};
    for (const Vec3& d : looks) {
      auto drawn = nearest_drawn(meshes, eye, d);
      auto solid = physics.raycast(eye, d, kLookFar, fw::world_layers());
      std::string fault;
      // A building's or the ground's boxes must be drawn where they stand; a prop's box only
      // roughly wraps it.
      const bool built = solid && solid->collider->object().parent() &&
                         solid->collider->object().parent()->get_component<fl::ModelColliders>();
      if (drawn && !drawn->from_front && (!solid || drawn->distance < solid->distance + kDrawnBehindCollider))
        fault = "sees through the back of " + drawn->mesh->what;
      else if (built && (!drawn || drawn->distance > solid->distance + kDrawnBehindCollider) &&
               !drawn_nearby(meshes, eye, d, solid->distance))
        fault = "meets a collider with nothing drawn: " + solid->collider->object().path();
      if (!fault.empty() && ++failures <= 10)
        ADD_FAILURE() << "from " << eye.x << ", " << eye.y << ", " << eye.z << " looking " << d.x << ", " << d.y
                      << ", " << d.z << ": " << fault;
    }
  }
  EXPECT_GT(inside, 50) << "too few places under a roof";
  EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Maps, ClosedInteriors, ::testing::Values(1, 2),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

}  // namespace
