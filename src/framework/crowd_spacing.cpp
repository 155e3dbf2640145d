#include "framework/crowd_spacing.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/class_reset.h"
#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "framework/player_controller.h"

namespace fw {

namespace {

constexpr int kNearest = 6;  // others a walker makes room from at most

// Where the soldiers stand, in one-metre cells: this frame's as they come, the last frame's in a
// hash of cells (a chain per bucket) for looking up.
constexpr float kCell = 1;
constexpr std::size_t kBuckets = 4096;  // a power of two
struct Standing {
  std::int64_t cell;
  fl::Vec3 feet;
  const fl::SceneObject* who;  // compared, never followed
  int next;                    // in its bucket's chain, -1 at the end
};
struct Crowd {
  long frame = -1;
  std::vector<Standing> now, last;
  std::vector<int> heads;  // of each bucket's chain in `last`
};
Crowd g_crowd;

std::int64_t cell_of(float x, float z) {
  auto cx = static_cast<std::int64_t>(std::floor(x / kCell)), cz = static_cast<std::int64_t>(std::floor(z / kCell));
  return cx * 1000003 + cz;
}
std::size_t bucket_of(std::int64_t cell) { return static_cast<std::size_t>(cell * 0x9E3779B97F4A7C15ull >> 40) & (kBuckets - 1); }

Crowd& crowd() {
  long frame = fl::Application::current().clock().frame_count();
  if (frame != g_crowd.frame) {
    g_crowd.frame = frame;
    g_crowd.last.swap(g_crowd.now);
    g_crowd.now.clear();
    g_crowd.heads.assign(kBuckets, -1);
    for (int i = 0; i < static_cast<int>(g_crowd.last.size()); ++i) {
      int& head = g_crowd.heads[bucket_of(g_crowd.last[i].cell)];
      g_crowd.last[i].next = head;
      head = i;
    }
  }
  return g_crowd;
}
}  // namespace

FL_CLASS_RESET(CrowdSpacing) { g_crowd = {}; }

void stand_in_crowd(const fl::SceneObject& self, const fl::Vec3& feet) {
  crowd().now.push_back({cell_of(feet.x, feet.z), feet, &self, -1});
}

fl::Vec3 room_from_others(const fl::SceneObject& self, const fl::Vec3& at, float radius, float height) {
  const Crowd& c = crowd();
  float apart = 2 * radius;
  fl::Vec3 push{};
  int near = 0;
  // The cells his room overlaps: two or three a side.
  for (float x = std::floor((at.x - apart) / kCell) * kCell; x <= at.x + apart; x += kCell)
    for (float z = std::floor((at.z - apart) / kCell) * kCell; z <= at.z + apart; z += kCell) {
      std::int64_t cell = cell_of(x + kCell / 2, z + kCell / 2);
      for (int i = c.heads.empty() ? -1 : c.heads[bucket_of(cell)]; i >= 0; i = c.last[i].next) {
        const Standing* it = &c.last[i];
        fl::Vec3 away{at.x - it->feet.x, 0, at.z - it->feet.z};
        float d = away.length();
        if (it->cell != cell || it->who == &self || d >= apart || std::abs(at.y - it->feet.y) > height) continue;
        // Half the overlap each way: the other steps aside too, if he walks.
        push += (d > 1e-4f ? away / d : fl::Vec3{1, 0, 0}) * ((apart - d) * 0.5f);
        if (++near >= kNearest) return push;  // in a throng the nearest few are enough
      }
    }
  // Nor does he walk into the player.
  if (fw::PlayerController* player = fw::PlayerController::current()) {
    fl::Vec3 p = player->transform().position(), away{at.x - p.x, 0, at.z - p.z};
    float d = away.length(), room = radius + player->radius;
    if (d < room && std::abs(at.y - p.y) < height) push += (d > 1e-4f ? away / d : fl::Vec3{1, 0, 0}) * (room - d);
  }
  return push;
}

}  // namespace fw
