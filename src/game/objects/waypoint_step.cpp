/*
 * Moves, turns and counts way-points for the route followers.
 */
#include "game/objects/waypoint_step.h"

bool waypoint_step(fl::SceneObject& self, const std::vector<fl::Ref<fl::SceneObject>>& path, int& current, float max_step,
                   float reach) {
  if (path.empty()) return false;
  // An index outside the path restarts at 0, which keeps path[current] in bounds.
  if (current < 0 || current >= static_cast<int>(path.size())) current = 0;
  fl::Vec3 target = path[current]->transform.position();
  fl::Vec3 from = self.transform.position();
  float before = fl::distance(from, target);
  fl::Vec3 to = fl::move_towards(from, target, max_step);
  self.transform.set_position(to);
  // On arrival no direction is left to look in, so the direction travelled this frame is used.
  if (fl::distance(to, target) > 1e-5f) self.transform.look_at(target);
  else if (before > 1e-5f) self.transform.set_rotation(fl::Quat::look_rotation(target - from));
  if (before < reach) ++current;
  return current >= static_cast<int>(path.size());
}
