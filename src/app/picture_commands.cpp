// Script commands for pictures of a map: a route drawn on the ground as the navigation mesh walks
// it, and things taken out of view (the HUD, the gun) for a picture of the place alone.
#include <fmt/format.h>

#include "app/script_runner.h"
#include "engine/app/application.h"
#include "engine/nav/nav_mesh.h"
#include "engine/render/mesh_renderer.h"
#include "framework/level_navigation.h"

namespace fl {

namespace {

using Args = std::vector<std::string>;

constexpr float kMarkEvery = 2.0f;  // metres between the posts that draw a route

std::string check_mark_path(const Args& a) {
  float v[3];
  for (size_t i = 0; i < 2; ++i)
    if (!parse_vec3(a[i], v)) return "expected X,Y,Z, got \"" + a[i] + "\"";
  if (a.size() == 3 && !parse_vec3(a[2], v)) return "expected a colour R,G,B, got \"" + a[2] + "\"";
  return "";
}

// Bright posts along the walk from one point to another, the way a soldier would take it.
std::string mark_path(Application& app, const Args& a) {
  float from[3], to[3], rgb[3] = {1, 0.55f, 0.1f};
  parse_vec3(a[0], from);
  parse_vec3(a[1], to);
  if (a.size() == 3) parse_vec3(a[2], rgb);
  const NavMesh* mesh = fw::level_navigation();
  if (!mesh) return "the level has no navigation mesh";
  auto corners = mesh->find_path({from[0], from[1], from[2]}, {to[0], to[1], to[2]});
  if (corners.size() < 2) return fmt::format("no way from {} to {}", a[0], a[1]);
  SceneObject& route = app.scenes().create_object("Route");
  int posts = 0;
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    const Vec3 leg = corners[i + 1] - corners[i];
    for (float s = 0; s < leg.length(); s += kMarkEvery) {
      SceneObject& post = app.scenes().create_object("Post" + std::to_string(++posts), &route);
      post.transform.local_position = corners[i] + leg.normalized() * s + Vec3{0, 0.8f, 0};
      post.transform.local_scale = Vec3{0.9f, 1.6f, 0.9f};
      auto& look = post.add_component<MeshRenderer>();
      look.mesh = "cylinder";
      look.color = {rgb[0], rgb[1], rgb[2], 1};
    }
  }
  return "";
}

std::string hide(Application& app, const Args& a) {
  SceneObject* o = app.scenes().find_path(a[0], true);
  if (!o) return "no object \"" + a[0] + "\"";
  o->set_active(false);
  return "";
}

std::string no_check(const Args&) { return ""; }

}  // namespace

FL_SCRIPT_COMMAND(mark_path, {"mark-path", 2, 3, "mark-path X,Y,Z X,Y,Z [R,G,B]", check_mark_path, mark_path})
FL_SCRIPT_COMMAND(hide, {"hide", 1, 1, "hide PATH", no_check, hide})

}  // namespace fl
