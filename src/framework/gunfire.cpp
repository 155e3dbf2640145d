/*
 * Keeps a short list of shots stamped with game time; queries scan that list.
 */
#include "framework/gunfire.h"

#include <algorithm>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/class_reset.h"
#include "engine/core/clock.h"

namespace fw {

namespace {
struct Shot {
  fl::Vec3 position;
  double time;
};
constexpr double kKeptSeconds = 1;
std::vector<Shot> recent;
double now() { return fl::Application::current().clock().game_time(); }
}  // namespace

FL_CLASS_RESET(gunfire) { recent.clear(); }

void record_shot(const fl::Vec3& position) {
  double t = now();
  // Old shots are dropped only when a new one is recorded: at t = 10 a shot from 8.9 goes and one
  // from 9.0 stays.
  std::erase_if(recent, [&](const Shot& s) { return s.time < t - kKeptSeconds; });
  recent.push_back({position, t});
}

bool shot_near(const fl::Vec3& position, float range, double since) {
  return std::any_of(recent.begin(), recent.end(), [&](const Shot& s) {
    return s.time >= since && fl::distance(s.position, position) <= range;
  });
}

}  // namespace fw
