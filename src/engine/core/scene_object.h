#pragma once
// SceneObject: a named node of the scene tree with a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace fl {

class Component;
class ComponentType;
class SceneObject;

// Position, rotation and scale relative to the parent object.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  Vec3 local_position, local_scale{1, 1, 1};
  Quat local_rotation;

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

 private:
  SceneObject& owner_;
};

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

  // Engine internals: attach a child / detach from the tree, run lifecycle propagation.
  void attach_child(std::shared_ptr<SceneObject> child);
  std::shared_ptr<SceneObject> detach();
  bool live() const { return live_; }
  void set_live(bool live);  // the object belongs to the running world (hooks may run)
  static void bring_to_life(const std::vector<std::shared_ptr<SceneObject>>& roots);
  void refresh_component_states();
  void mark_destroyed();

 private:
  friend class Transform;
  bool active_ = true;
  bool destroyed_ = false;
  bool live_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace fl
