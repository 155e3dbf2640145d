#include "engine/audio/acoustics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fl {

namespace {

constexpr float kReach = 40;  // metres a ray looks for a wall
constexpr int kAround = 8;    // directions around the listener, 45 degrees apart
// Each direction is looked along at the ear and lower down, under a window's sill.
constexpr float kUnderSill = 1.1f;

}  // namespace

Room classify_room(const SoundRay& walls, const Vec3& at) {
  if (!walls) return Room::outdoors;
  std::optional<float> roof = walls(at, {0, 1, 0}, kReach, nullptr);
  if (!roof) return Room::outdoors;
  std::array<std::optional<float>, kAround> wall{};
  int open = 0;
  for (int i = 0; i < kAround; ++i) {
    float angle = static_cast<float>(i) * 2 * 3.14159265f / kAround;
    Vec3 direction{std::sin(angle), 0, std::cos(angle)};
    std::optional<float> ear = walls(at, direction, kReach, nullptr);
    std::optional<float> low = walls(at - Vec3{0, kUnderSill, 0}, direction, kReach, nullptr);
    // Under the sill the wall is there where a look at the ear leaves through a window.
    wall[i] = ear && low ? std::min(*ear, *low) : ear ? ear : low;
    open += !wall[i];
  }
  // A roof with open sides (a shelter, a tree) is still the open air; a door or two is not.
  if (open >= kAround / 2) return Room::outdoors;
  // The room's size: the middle of its spans from wall to wall, so a look out through a door to
  // the house across the street does not make it a hall.
  std::vector<float> spans;
  for (int i = 0; i < kAround / 2; ++i)
    if (wall[i] && wall[i + kAround / 2]) spans.push_back(*wall[i] + *wall[i + kAround / 2]);
  if (spans.empty())
    for (const auto& w : wall)
      if (w) spans.push_back(2 * *w);
  std::sort(spans.begin(), spans.end());
  size_t n = spans.size();
  float size = (spans[(n - 1) / 2] + spans[n / 2]) / 2;
  if (size <= 12 && *roof <= 4) return Room::small_room;
  if (size <= 30 && *roof <= 9) return Room::hall;
  return Room::warehouse;
}

bool wall_between(const SoundRay& walls, const Vec3& from, const Vec3& to, const SceneObject* maker) {
  constexpr float kClearAtSource = 0.3f;
  Vec3 d = to - from;
  float length = d.length();
  if (!walls || length <= 2 * kClearAtSource) return false;
  return walls(from, d / length, length - kClearAtSource, maker).has_value();
}

void ListenerPlace::update(const SoundRay& walls, const Vec3& at, double seconds) {
  since_look_ += seconds;
  if (since_look_ >= kLookSeconds) {
    since_look_ = 0;
    room_ = classify_room(walls, at);
  }
  float step = static_cast<float>(seconds / kCrossfadeSeconds), sum = 0;
  for (int r = 0; r < kRooms; ++r) {
    float target = r == static_cast<int>(room_) ? 1.0f : 0.0f;
    mix_[r] = mix_[r] < target ? std::min(target, mix_[r] + step) : std::max(target, mix_[r] - step);
    sum += mix_[r];
  }
  for (float& w : mix_) w /= sum;
}

}  // namespace fl
