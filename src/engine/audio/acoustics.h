#pragma once
// How the place shapes what the listener hears: the kind of room he stands in, found from a few
// rays through the level's walls (so any level is heard right without zones placed by hand), and
// whether a wall stands between him and a sound.
#include <array>
#include <functional>
#include <optional>

#include "engine/core/math.h"

namespace fl {

class SceneObject;

// How far a ray from `from` goes before it meets a wall; nothing when it meets none within
// `max_distance`. `direction` is of unit length; the colliders of `ignore` (and below it) are not
// walls.
using SoundRay = std::function<std::optional<float>(const Vec3& from, const Vec3& direction, float max_distance,
                                                    const SceneObject* ignore)>;

enum class Room { outdoors, small_room, hall, warehouse };
constexpr int kRooms = 4;
using RoomMix = std::array<float, kRooms>;  // a weight for each Room, summing to 1

// The room around the ear at `at`: no roof overhead, or walls on too few sides, is the open air;
// under a roof, the spans across between the walls (looked for at the ear and under a window's
// sill) and the roof's height tell a small room from a hall or a warehouse.
Room classify_room(const SoundRay& walls, const Vec3& at);
// Whether a wall stands between the two points (what stands right at `to`, the floor under a
// footstep, does not count, nor does `maker`, the thing whose sound comes from `to`).
bool wall_between(const SoundRay& walls, const Vec3& from, const Vec3& to, const SceneObject* maker = nullptr);

// The listener's room, looked for a few times a second, and the reverb's blend easing towards it.
class ListenerPlace {
 public:
  static constexpr double kLookSeconds = 0.1, kCrossfadeSeconds = 0.8;

  void update(const SoundRay& walls, const Vec3& at, double seconds);
  Room room() const { return room_; }
  const RoomMix& mix() const { return mix_; }
  // 0 in the open air, 1 inside: how far the beds of the open air are muffled.
  float indoors() const { return 1 - mix_[0]; }

 private:
  Room room_ = Room::outdoors;
  RoomMix mix_{1, 0, 0, 0};
  double since_look_ = kLookSeconds;
};

}  // namespace fl
