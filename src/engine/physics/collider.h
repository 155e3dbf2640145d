#pragma once
// Colliders: the shapes the physics world knows.
//
// A collider whose object has no enabled RigidBody is a kinematic body that follows its object's
// transform at every fixed step (and before every query), so objects moved by code, such as movers
// and the player, still touch triggers. A RigidBody on the object drives its first collider.
//
// Events, delivered after each fixed step to every live component of both objects, each with the
// other object's collider:
//   on_trigger_enter   on the first step that a pair with at least one trigger touches
//   on_trigger_stay    exactly once on every FOLLOWING step it still touches (not on the enter step)
//   on_trigger_leave   on the first step it no longer touches, also when either collider was
//                      disabled, its object switched off or destroyed since the last step
//   on_collision_enter on the first step two solid colliders touch, when one has a dynamic body
// A pair that touches again after its leave enters again; switching `is_trigger` ends a pair's
// contact of the old kind and starts one of the new kind at the next step. Events of one step are sent after the
// step, in a fixed order (by serial()), so handlers may destroy anything. Colliders on the same
// object never pair.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/component_type.h"

namespace fl {

class Collider;

// A field a collider's body is made from. Writing a new value tells the physics world, which
// rebuilds the body at the next step; a body nobody changed is left alone.
template <typename T>
class ColliderField {
 public:
  ColliderField(Collider& owner, const T& value) : owner_(owner), value_(value) {}
  ColliderField(const ColliderField&) = delete;
  ColliderField& operator=(const ColliderField& other) { return *this = other.value_; }
  ColliderField& operator=(const T& value);
  operator const T&() const { return value_; }
  const T& get() const { return value_; }

 private:
  Collider& owner_;
  T value_;
};

// A collider's shape in world units (its object's scale applied).
struct ShapeSize {
  enum class Kind { Box, Sphere, Capsule } kind = Kind::Box;
  Vec3 half_extents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                  // sphere, capsule
  float height = 2;                     // capsule, end to end, along the object's up axis
  bool operator==(const ShapeSize&) const = default;
};

class Collider : public Component {
 public:
  ColliderField<bool> is_trigger{*this, false};
  Vec3 center;  // in the object's local space

  // The shape at the object's current world scale.
  virtual ShapeSize shape_size() const = 0;
  // World position of the shape's centre.
  Vec3 world_center() const;
  // Product of the local scales up the hierarchy.
  Vec3 world_scale() const;
  // Set each time the collider enters the world (enabled); pairs and query results are sorted
  // by it, and a collider that leaves and comes back makes new pairs.
  std::uint64_t serial() const { return serial_; }

  static void describe(TypeBuilder<Collider>& t);

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  template <typename T>
  friend class ColliderField;
  friend class PhysicsWorld;
  void body_fields_changed();
  std::uint64_t serial_ = 0;
};

template <typename T>
ColliderField<T>& ColliderField<T>::operator=(const T& value) {
  if (value_ == value) return *this;
  value_ = value;
  owner_.body_fields_changed();
  return *this;
}

template <typename T>
struct FieldCodec<ColliderField<T>> {
  static std::string kind() { return FieldCodec<T>::kind(); }
  static void load(ColliderField<T>& out, const FieldValue& j, LoadContext& ctx) {
    T value = out;
    FieldCodec<T>::load(value, j, ctx);
    out = value;
  }
};

class BoxCollider : public Collider {
 public:
  ColliderField<Vec3> size{*this, {1, 1, 1}};
  ShapeSize shape_size() const override;
  static void describe(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
 public:
  ColliderField<float> radius{*this, 0.5f};
  ShapeSize shape_size() const override;
  static void describe(TypeBuilder<SphereCollider>& t);
};

// Upright capsule: `height` end to end along the object's up axis.
class CapsuleCollider : public Collider {
 public:
  ColliderField<float> radius{*this, 0.5f};
  ColliderField<float> height{*this, 2};
  ShapeSize shape_size() const override;
  static void describe(TypeBuilder<CapsuleCollider>& t);
};

// The box around the object's visible mesh at the object's scale (a unit box without one).
class MeshCollider : public Collider {
 public:
  ShapeSize shape_size() const override;
  static void describe(TypeBuilder<MeshCollider>& t);
};

}  // namespace fl
