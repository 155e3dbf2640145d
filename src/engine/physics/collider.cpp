/*
 * Turns a collider's fields and its object's scale into the shape, in world units, that the
 * physics world works with, and keeps that world told of the collider. Enabling adds it there and
 * disabling removes it; in between, a changed field value comes through body_fields_changed. Each
 * kind folds the world scale into its own dimensions in shape_size.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/engine_internal.h"
#include "engine/core/mesh_shape.h"
#include "engine/physics/physics_world.h"

namespace fl {

namespace {

Vec3 scaled(const Vec3& v, const Vec3& s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }
Vec3 absolute(const Vec3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

}  // namespace

// Multiplies axis by axis and ignores rotation between levels; mirroring is dropped, so a local
// scale of (2, 1, 1) under a parent's (-3, 1, 1) gives (6, 1, 1).
Vec3 Collider::world_scale() const {
  Vec3 s{1, 1, 1};
  for (const SceneObject* o = &object(); o; o = o->parent()) s = scaled(s, o->transform.local_scale);
  return absolute(s);
}

Vec3 Collider::world_center() const { return transform().transform_point(center); }

void Collider::describe(TypeBuilder<Collider>& t) {
  t.field("is_trigger", &Collider::is_trigger);
  t.field("center", &Collider::center);
}

// The serial is 0 until the collider first enters the world, so fields loaded before then send no
// notice.
void Collider::body_fields_changed() {
  if (serial_ != 0 && engine_running()) engine().physics->collider_changed(*this);
}

void Collider::on_enable() { engine().physics->add(*this); }

void Collider::on_disable() {
  if (engine_running()) engine().physics->remove(*this);
}

ShapeSize BoxCollider::shape_size() const {
  ShapeSize s;
  s.kind = ShapeSize::Kind::Box;
  s.half_extents = scaled(absolute(size), world_scale()) * 0.5f;
  return s;
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  t.base<Collider>();
  t.field("size", &BoxCollider::size);
}
FL_REGISTER_COMPONENT(BoxCollider)

ShapeSize SphereCollider::shape_size() const {
  Vec3 s = world_scale();
  ShapeSize out;
  out.kind = ShapeSize::Kind::Sphere;
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) becomes 1.5.
  out.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
  return out;
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
  t.base<Collider>();
  t.field("radius", &SphereCollider::radius);
}
FL_REGISTER_COMPONENT(SphereCollider)

ShapeSize CapsuleCollider::shape_size() const {
  Vec3 s = world_scale();
  ShapeSize out;
  out.kind = ShapeSize::Kind::Capsule;
  out.radius = std::abs(radius) * std::max(s.x, s.z);
  // End to end height cannot be less than the two caps: radius 0.5 and height 2 at scale (3, 1, 1)
  // give radius 1.5 and height 3.
  out.height = std::max(std::abs(height) * s.y, 2 * out.radius);
  return out;
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  t.base<Collider>();
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
}
FL_REGISTER_COMPONENT(CapsuleCollider)

ShapeSize MeshCollider::shape_size() const {
  auto* mesh = object().get_component<MeshSource>();
  ShapeSize s;
  s.kind = ShapeSize::Kind::Box;
  s.half_extents = scaled(mesh_shape(mesh ? mesh->mesh_name() : "box").half_extents, world_scale());
  return s;
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) { t.base<Collider>(); }
FL_REGISTER_COMPONENT(MeshCollider)

}  // namespace fl
