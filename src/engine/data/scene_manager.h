#pragma once
// SceneManager: the loaded scene, the objects kept across loads, and scene loads by name.
// A load is a request: it takes effect at the start of the next frame, after the current step.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/live_list.h"
#include "engine/data/scene_library.h"

namespace fl {

class Component;
class SceneObject;
class World;

class SceneManager {
 public:
  SceneManager(SceneLibrary library, World& world) : library_(std::move(library)), world_(world) {}

  void load(std::string name);  // request
  const std::string& active_scene_name() const { return active_name_; }
  bool load_pending() const { return pending_.has_value(); }
  // Applies a requested load now: the old scene's objects go, the new ones are created.
  // Throws SceneError for a scene that does not exist or is broken; the current scene stays.
  void apply_pending_load();

  // First active object with this name: the loaded scene first, then the kept objects.
  SceneObject* find(std::string_view name) const;
  // By path from a root ("Canvas/HUD/t_bullet"), or by bare name (then as find(), or including
  // inactive objects when asked).
  SceneObject* find_path(std::string_view path, bool include_inactive = false) const;

  // A new empty object in the loaded scene (under `parent` when given).
  SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
  // Builds a template file (relative to the scenes folder) into the loaded scene.
  SceneObject& instantiate(const std::string& template_path, SceneObject* parent = nullptr);

  SceneLibrary& library() { return library_; }
  // Every live component, in tree order (scene first, then kept objects), as handles: for tools
  // and tests that look the running world over.
  struct ComponentHandle {
    std::weak_ptr<SceneObject> object;
    Component* component;
    Component* get() const;
  };
  std::vector<ComponentHandle> live_components() const;
  std::vector<std::shared_ptr<SceneObject>> roots() const;
  // The live components of class T (or of a component class describing T as its base), in the
  // order they came to life; no walk of the tree.
  template <typename T>
  LiveList<T> live() const {
    return LiveList<T>(live_of(typeid(T)));
  }

 private:
  const std::vector<Component*>& live_of(const std::type_info& type) const;
  SceneLibrary library_;
  World& world_;
  std::optional<std::string> pending_;
  std::string active_name_;
};

}  // namespace fl
