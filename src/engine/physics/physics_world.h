#pragma once
// PhysicsWorld: every enabled collider in the running scenes, on Bullet. The Application owns one
// (`app().physics()`) and steps it at the fixed step, only while the game-speed factor is above 0.
// Each fixed step runs as four Bullet substeps; then trigger and collision events are dispatched
// (see collider.h). Queries see every collider at its object's current transform.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/core/math.h"

namespace fl {

class Collider;
class RigidBody;
class SceneObject;

// Layer that rays skip unless a mask names it.
constexpr int kIgnoreRaycastLayer = 2;
inline LayerMask default_raycast_layers() { return LayerMask{~(1u << kIgnoreRaycastLayer)}; }

struct RaycastHit {
  Collider* collider = nullptr;  // valid until the scene changes; do not keep it
  Vec3 point, normal;
  float distance = 0;
};

class PhysicsWorld;

// The solid colliders whose bounds meet one box, gathered once: a mover that makes several sphere
// casts in one place asks this instead of the whole world, for the same answers. It holds until
// the world's next query, step or move; a cast after that, or one reaching outside the box, asks
// the whole world.
class CastRegion {
 public:
  std::optional<RaycastHit> sphere_cast(const Vec3& origin, float radius, const Vec3& direction,
                                        float max_distance) const;

 private:
  friend class PhysicsWorld;
  CastRegion(PhysicsWorld& world, const Vec3& min, const Vec3& max, LayerMask mask, const SceneObject* ignore,
             std::uint64_t gathering)
      : world_(&world), min_(min), max_(max), mask_(mask), ignore_(ignore), gathering_(gathering) {}
  PhysicsWorld* world_;
  Vec3 min_, max_;
  LayerMask mask_;
  const SceneObject* ignore_;
  std::uint64_t gathering_;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One fixed step: bodies follow their objects, Bullet steps, then the contact events go out.
  void fixed_step(double dt);

  // The first solid collider along the ray (triggers never hit). `ignore` skips colliders on that
  // object and below it (a shooter's own body).
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                    LayerMask mask = default_raycast_layers(), const SceneObject* ignore = nullptr);
  // A sphere swept along a ray: the first solid collider it touches, with the distance travelled.
  std::optional<RaycastHit> sphere_cast(const Vec3& origin, float radius, const Vec3& direction, float max_distance,
                                        LayerMask mask = default_raycast_layers(), const SceneObject* ignore = nullptr);
  // The colliders that sphere casts inside the box between `min` and `max` may meet.
  CastRegion cast_region(const Vec3& min, const Vec3& max, LayerMask mask = default_raycast_layers(),
                         const SceneObject* ignore = nullptr);
  // Colliders touching the sphere, in creation order.
  std::vector<Collider*> overlap_sphere(const Vec3& centre, float radius, LayerMask mask = LayerMask{},
                                        bool include_triggers = false);

  Vec3 gravity() const { return gravity_; }
  void set_gravity(const Vec3& g);
  long steps() const;
  // Counts colliders entering and leaving the world: what was worked out from its shapes (a
  // navigation mesh) is stale once this moves.
  std::uint64_t collider_changes() const;

  // Called by colliders and rigid bodies as they come and go.
  void add(Collider& collider);
  void remove(Collider& collider);
  // A field its body is made from has a new value: the body is rebuilt at the next step.
  void collider_changed(Collider& collider);
  void body_changed(SceneObject& object);

  struct Impl;

 private:
  friend class CastRegion;
  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0, -9.81f, 0};
};

}  // namespace fl
