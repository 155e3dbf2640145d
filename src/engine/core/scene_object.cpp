/*
 * Keeps the scene tree: who is whose parent, where each object stands in the world, and which
 * components may run. Parents own their children through shared pointers, while the way back up is
 * a plain pointer. A change of a local value or parent marks cached world values stale down the
 * tree, and reading them recomputes up the tree. Changes of activity, parent or life on a live
 * object end in refresh_component_states, which brings components and routines into line.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/clock.h"
#include "engine/core/component_hooks.h"
#include "engine/core/component_type.h"
#include "engine/core/engine_internal.h"
#include "engine/core/scheduler.h"
#include "engine/core/world.h"

namespace fl {

// The object must already be held by a shared_ptr, or shared_from_this throws std::bad_weak_ptr.
std::shared_ptr<SceneObject> handle_of(SceneObject* object) {
  return object ? object->shared_from_this() : nullptr;
}

// ---- Transform ----

void Transform::moved() {
  // A fresh transform has fresh parents, so a stale one has a stale subtree: nothing more to mark.
  if (stale_) return;
  stale_ = true;
  // Told after stale_ is set, so a watcher that reads the position gets the new one. It hears of
  // the first move after a read, not of further moves until the next read.
  if (owner_.watcher_) owner_.watcher_->transform_moved(owner_);
  for (auto& c : owner_.children_) c->transform.moved();
}

void Transform::refresh() const {
  if (!stale_) return;
  // Asking the parent refreshes it first, and so on up to the root. That keeps the rule moved()
  // relies on: a fresh transform has fresh parents.
  if (SceneObject* p = owner_.parent_) {
    world_position_ = p->transform.transform_point(local_position);
    world_rotation_ = p->transform.rotation() * local_rotation;
  } else {
    world_position_ = local_position;
    world_rotation_ = local_rotation;
  }
  stale_ = false;
}

Vec3 Transform::position() const {
  refresh();
  return world_position_;
}

Quat Transform::rotation() const {
  refresh();
  return world_rotation_;
}

// Undoes the parent's transform_point step by step: offset, turn, scale. With an unturned parent
// at x = 10 and scale 2, world x = 14 gives local x = 2.
void Transform::set_position(const Vec3& world) {
  SceneObject* p = owner_.parent_;
  if (!p) {
    local_position = world;
    return;
  }
  Quat inv = p->transform.rotation();
  // For a unit quaternion, negating x, y and z gives the inverse.
  inv = Quat{inv.w, -inv.x, -inv.y, -inv.z};
  Vec3 d = inv.rotate(world - p->transform.position());
  Vec3 s = p->transform.local_scale;
  // An axis scaled to 0 cannot be undone, so its local coordinate becomes 0 instead of a division
  // by zero.
  local_position = Vec3{s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void Transform::set_rotation(const Quat& world) {
  SceneObject* p = owner_.parent_;
  if (!p) {
    local_rotation = world.normalized();
    return;
  }
  Quat pr = p->transform.rotation();
  local_rotation = (Quat{pr.w, -pr.x, -pr.y, -pr.z} * world).normalized();
}

void Transform::rotate_local(const Vec3& euler_degrees) {
  // The new turn is multiplied on the right, so it applies before the existing rotation and thus
  // about the object's own axes.
  local_rotation = (local_rotation * Quat::from_euler_degrees(euler_degrees)).normalized();
}

void Transform::look_at(const Vec3& target) {
  Vec3 d = target - position();
  // A target at the object's own position gives no direction, so the rotation stays.
  if (d.length() < 1e-6f) return;
  set_rotation(Quat::look_rotation(d));
}

Vec3 Transform::transform_point(const Vec3& local) const {
  Vec3 scaled{local.x * local_scale.x, local.y * local_scale.y, local.z * local_scale.z};
  return position() + rotation().rotate(scaled);
}

// ---- SceneObject ----

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}
// Defined here because the header only forward-declares Component, and unique_ptr needs the full
// type to delete it.
SceneObject::~SceneObject() = default;

bool SceneObject::active_in_hierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void SceneObject::set_active(bool active) {
  if (active_ == active) return;
  active_ = active;
  if (live_) refresh_component_states(engine_key());
}

void SceneObject::destroy(double delay) {
  if (destroyed_) return;
  // An object outside the running world is marked at once, and `delay` has no effect.
  if (!live_) {
    mark_destroyed(engine_key());
    return;
  }
  engine().world->destroy(*this, delay, engine().clock->game_time());
}

void SceneObject::mark_destroyed(EngineKey key) {
  destroyed_ = true;
  for (auto& c : children_) c->mark_destroyed(key);
}

void SceneObject::keep_across_loads() {
  if (live_) engine().world->keep(*this);
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world) {
  if (parent == parent_) return;
  EngineKey key = engine_key();
  // Read before detaching, while the old parent still counts.
  Vec3 pos = transform.position();
  Quat rot = transform.rotation();
  // Holds the object while it is in no parent's list. One that is not live and gets no new parent
  // survives only if the caller holds it too.
  auto self = detach(key);
  if (!self) self = shared_from_this();
  if (parent) {
    parent->attach_child(self, key);
  } else if (live_) {
    engine().world->add_root(self);
  }
  if (keep_world) {
    transform.set_position(pos);
    transform.set_rotation(rot);
  }
  if (live_) {
    engine().world->live_changed();  // tree order changed
    refresh_component_states(key);
  }
}

void SceneObject::attach_child(std::shared_ptr<SceneObject> child, EngineKey) {
  child->parent_ = this;
  // Must follow the new parent_, as a watcher may read the world position during this call.
  child->transform.moved();
  children_.push_back(std::move(child));
}

std::shared_ptr<SceneObject> SceneObject::detach(EngineKey) {
  std::shared_ptr<SceneObject> self = shared_from_this();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    parent_ = nullptr;
    transform.moved();
  } else if (live_) {
    engine().world->remove_root(*this);
  }
  return self;
}

// Takes the first living child that matches each part and does not go back to try a namesake. An
// empty path returns the object itself.
SceneObject* SceneObject::find_child(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& c : at->children_)
      if (c->name == part && !c->destroyed_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

bool SceneObject::is_within(const SceneObject& root) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == &root) return true;
  return false;
}

std::string SceneObject::path() const {
  return parent_ ? parent_->path() + "/" + name : name;
}

Component& SceneObject::add_component(const ComponentType& type) {
  auto c = type.create();
  // Stays valid when hooks add more components, since the vector moves only the pointers.
  Component& ref = *c;
  ComponentHooks::attach(ref, *this, type);
  components_.push_back(std::move(c));
  if (live_) {
    ComponentHooks::create(ref);
    refresh_component_states(engine_key());
  }
  return ref;
}

void SceneObject::bring_to_life(const std::vector<std::shared_ptr<SceneObject>>& roots, EngineKey key) {
  // Every component is created before any is enabled, so on_enable may rely on on_create.
  std::vector<SceneObject*> all;
  auto gather = [&all](auto& self, SceneObject& o) -> void {
    all.push_back(&o);
    for (auto& c : o.children_) self(self, *c);
  };
  for (auto& r : roots) gather(gather, *r);
  // The whole set is live before the first hook runs. Indexes are used below because a hook may
  // append to components_, which would invalidate iterators.
  for (auto* o : all) o->live_ = true;
  for (auto* o : all)
    for (size_t i = 0; i < o->components_.size(); ++i) ComponentHooks::create(*o->components_[i]);
  for (auto& r : roots) r->refresh_component_states(key);
}

void SceneObject::set_live(bool live, EngineKey key) {
  if (live) {
    bring_to_life({shared_from_this()}, key);
    return;
  }
  // Cleared first, then children are switched off before this object's own components.
  live_ = false;
  for (auto& c : children_) c->set_live(false, key);
  for (auto& c : components_) {
    ComponentHooks::update_live(*c, false);
    engine().scheduler->drop_routines(*c);
  }
}

void SceneObject::refresh_component_states(EngineKey key) {
  // Hooks may add components or move children: walk by index and over a copy.
  bool active = live_ && !destroyed_ && active_in_hierarchy();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    ComponentHooks::update_live(c, active && c.enabled());
    // Only an inactive object loses its routines; a disabled component on an active object keeps
    // them.
    if (!active) engine().scheduler->drop_routines(c);
  }
  auto children = children_;
  // The copy keeps each child alive through the hooks, and the parent check skips those a hook has
  // moved elsewhere.
  for (auto& ch : children)
    if (ch->parent_ == this) ch->refresh_component_states(key);
}

}  // namespace fl
