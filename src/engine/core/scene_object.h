#pragma once
// SceneObject: a named node of the scene tree with a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/engine_key.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace fl {

class Component;
class ComponentType;
class SceneObject;

class Transform;

// One of a transform's local values. It reads as the value; assigning a whole new value (also
// with += and -=) marks the transform moved, so the cached world values are recomputed when next
// read. Setting one coordinate alone (`.x = `) would bypass that: assign the whole value.
template <typename T>
class LocalValue : public T {
 public:
  LocalValue(Transform& owner, const T& value) : T(value), owner_(owner) {}
  LocalValue(const LocalValue&) = delete;
  LocalValue& operator=(const LocalValue& v) { return *this = static_cast<const T&>(v); }
  LocalValue& operator=(const T& v);
  LocalValue& operator+=(const T& v) { return *this = static_cast<const T&>(*this) + v; }
  LocalValue& operator-=(const T& v) { return *this = static_cast<const T&>(*this) - v; }

 private:
  Transform& owner_;
};

// Told when an object's world transform changes (it, or a parent, moved or was re-parented).
class TransformWatcher {
 public:
  virtual void transform_moved(SceneObject& object) = 0;

 protected:
  ~TransformWatcher() = default;
};

// Position, rotation and scale relative to the parent object. The world position and rotation
// are cached and recomputed only after this transform or one of its parents changed.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  LocalValue<Vec3> local_position{*this, {}}, local_scale{*this, {1, 1, 1}};
  LocalValue<Quat> local_rotation{*this, {}};

  Vec3 position() const;  // world
  void set_position(const Vec3& world);
  Quat rotation() const;  // world
  void set_rotation(const Quat& world);

  Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
  Vec3 right() const { return rotation().rotate({1, 0, 0}); }
  Vec3 up() const { return rotation().rotate({0, 1, 0}); }

  // Turns about the object's own axes by the given degrees.
  void rotate_local(const Vec3& euler_degrees);
  // Points the forward axis at `target`, keeping world up up.
  void look_at(const Vec3& target);
  Vec3 transform_point(const Vec3& local) const;  // local point to world

  SceneObject& object() const { return owner_; }

  // The world values are stale for this transform and everything below it.
  void moved();

 private:
  void refresh() const;
  SceneObject& owner_;
  mutable Vec3 world_position_;
  mutable Quat world_rotation_;
  mutable bool stale_ = true;
};

template <typename T>
LocalValue<T>& LocalValue<T>::operator=(const T& v) {
  if (static_cast<const T&>(*this) == v) return *this;  // turning to face where it already faces moves nothing
  T::operator=(v);
  owner_.moved();
  return *this;
}

class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  explicit SceneObject(std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // 0..31
  Transform transform{*this};

  bool active_self() const { return active_; }
  bool active_in_hierarchy() const;
  // Switches the object on or off; components' on_enable/on_disable run at once.
  void set_active(bool active);

  // Destroys the object with its children at the end of the current step (or after `delay`
  // seconds of game time). Its delayed calls and routines go with it.
  void destroy(double delay = 0);
  bool is_destroyed() const { return destroyed_; }
  // Moves this object to the set that survives scene loads.
  void keep_across_loads();

  SceneObject* parent() const { return parent_; }
  // True for `root` itself and everything below it (a hit on a soldier's arm is a hit on him).
  bool is_within(const SceneObject& root) const;
  const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
  // Reparents; keeps the world position when `keep_world` is set. Null makes it a root.
  void set_parent(SceneObject* parent, bool keep_world = true);
  // Child by relative path ("Panel/Button"), inactive ones included.
  SceneObject* find_child(std::string_view path) const;
  // Path from the root, for messages ("Canvas/HUD/t_bullet").
  std::string path() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <typename T>
  T* get_component() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->collect_in_children(out, include_inactive);
  }
  template <typename T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const {
    std::vector<T*> out;
    collect_in_children(out, include_inactive);
    return out;
  }
  // Adds a component of a registered type. On a live object its on_create (and on_enable) run.
  Component& add_component(const ComponentType& type);
  template <typename T>
  T& add_component();

  template <typename T = SceneObject>
  Ref<T> ref() {
    if constexpr (std::is_same_v<T, SceneObject>) return Ref<SceneObject>(this, this);
    else return Ref<T>(this, get_component<T>());
  }

  // Whether the object belongs to the running world (its hooks may run).
  bool live() const { return live_; }

  // Engine internals.
  void attach_child(std::shared_ptr<SceneObject> child, EngineKey);
  std::shared_ptr<SceneObject> detach(EngineKey);
  void set_live(bool live, EngineKey);
  static void bring_to_life(const std::vector<std::shared_ptr<SceneObject>>& roots, EngineKey);
  void refresh_component_states(EngineKey);
  void mark_destroyed(EngineKey);
  void set_transform_watcher(TransformWatcher* watcher, EngineKey) { watcher_ = watcher; }

 private:
  friend class Transform;
  TransformWatcher* watcher_ = nullptr;
  bool active_ = true;
  bool destroyed_ = false;
  bool live_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace fl
