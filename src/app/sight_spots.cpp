/*
 * Picks a standing place from which a ray reaches a mark. Candidates lie on rings around the mark,
 * each snapped to the navigation mesh when there is one, and the first that passes the caller's
 * filter and the ray test wins. Only a position is returned; the player is not moved.
 */
#include "app/sight_spots.h"

#include <cmath>

#include "engine/app/application.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "framework/level_navigation.h"
#include "framework/player_controller.h"

namespace fl {

namespace {

constexpr float kAtSpot = 0.5f;  // metres from a spot that count as standing on it

float ground_distance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

bool in_sight(Application& app, const Vec3& eye, const SceneObject& mark, const Vec3& aim, const SceneObject* ignore) {
  // The ray runs one unit past `aim`, so a collider whose surface lies at that point or just
  // behind it is still hit.
  auto hit =
      app.physics().raycast(eye, (aim - eye).normalized(), distance(eye, aim) + 1, default_raycast_layers(), ignore);
  return hit && hit->collider->object().is_within(mark);
}

Vec3 spot_seeing(Application& app, fw::PlayerController& player, const SceneObject& mark, const Vec3& aim, float range,
                 const std::function<bool(const Vec3&)>& clear) {
  Vec3 at = mark.transform.position(), me = player.object().transform.position();
  Vec3 away = Vec3{me.x - at.x, 0, me.z - at.z}.normalized();
  // A unit vector has length 1; a shorter one means the player is straight above or below the
  // mark, which gives no direction.
  if (away.length() < 0.5f) away = {0, 0, -1};
  Vec3 eye_above = player.eye_position() - me;
  const NavMesh* mesh = fw::level_navigation();
  // The floor he stands on, under the mark (a head is well above it).
  float his_floor = at.y;
  if (auto under = mesh ? mesh->nearest(at) : std::nullopt) his_floor = under->y;
  for (float floor : {me.y, his_floor})
    for (float reach : {range, range * 3 / 4, range / 2, range / 4})
      for (int i = 0; i < 16; ++i) {  // nearest the way from him to the player first
        // Alternates sides: i = 0, 1, 2, 3 gives 0, 22.5, -22.5, 45 degrees, and i = 15 gives 180.
        float turn = static_cast<float>((i % 2 ? 1 : -1) * ((i + 1) / 2)) * 22.5f * kDegToRad;
        Vec3 dir{away.x * std::cos(turn) - away.z * std::sin(turn), 0, away.x * std::sin(turn) + away.z * std::cos(turn)};
        Vec3 spot{at.x + dir.x * reach, floor, at.z + dir.z * reach};
        if (mesh) {
          auto ground = mesh->nearest(spot);
          // The nearest mesh point may be behind a wall or on another storey, so a far one is
          // refused.
          if (!ground || ground_distance(*ground, spot) > kAtSpot || std::abs(ground->y - floor) > 1) continue;
          spot.y = ground->y;
        }
        if ((!clear || clear(spot)) && in_sight(app, spot + eye_above, mark, aim, &player.object())) return spot;
      }
  // This last resort is not tested against the mesh, `clear` or the ray.
  return {at.x + away.x * range, me.y, at.z + away.z * range};
}

}  // namespace fl
