/*
 * Joins the scene library, which builds objects, to the world, which runs them. A scene load is
 * only noted by load and carried out by apply_pending_load, while create_object and instantiate
 * add to the world at once. Lookups are passed straight to the world.
 */
#include "engine/data/scene_manager.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace fl {

// The component pointer is given out only while its object exists and is not marked destroyed. The
// caller gets no ownership, so it should ask again instead of keeping the pointer.
Component* SceneManager::ComponentHandle::get() const {
  auto o = object.lock();
  return o && !o->is_destroyed() ? component : nullptr;
}

// A second request before the first is applied replaces it.
void SceneManager::load(std::string name) { pending_ = std::move(name); }

void SceneManager::apply_pending_load() {
  if (!pending_) return;
  std::string name = std::move(*pending_);
  // Cleared before the build, so a broken scene throws once and is not tried again on the next
  // call.
  pending_.reset();
  auto built = library_.build(name);  // throws before anything of the old scene goes
  world_.drop_scene();
  // Set before add_scene, so code run as the new objects come to life already reads the new name.
  active_name_ = name;
  log().info("scene loaded: {}", name);
  world_.add_scene(built);
}

SceneObject* SceneManager::find(std::string_view name) const { return world_.find(name); }

SceneObject* SceneManager::find_path(std::string_view path, bool include_inactive) const {
  return world_.find_path(path, include_inactive);
}

SceneObject& SceneManager::create_object(std::string name, SceneObject* parent) {
  return world_.add(std::make_shared<SceneObject>(std::move(name)), parent);
}

SceneObject& SceneManager::instantiate(const std::string& template_path, SceneObject* parent) {
  return world_.add(library_.build_template(template_path), parent);
}

std::vector<SceneManager::ComponentHandle> SceneManager::live_components() const {
  std::vector<Component*> live;
  world_.collect_live(live);
  std::vector<ComponentHandle> out;
  for (Component* c : live) out.push_back({handle_of(&c->object()), c});
  return out;
}

std::vector<std::shared_ptr<SceneObject>> SceneManager::roots() const { return world_.roots(); }

const std::vector<Component*>& SceneManager::live_of(const std::type_info& type) const { return world_.live_of(type); }

}  // namespace fl
