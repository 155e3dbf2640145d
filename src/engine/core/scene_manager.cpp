/*
 * Keeps the root objects of the scene in two lists, one replaced by each load and one that
 * survives loads, and answers look-ups over both. A load is only recorded when asked for;
 * apply_pending_load later builds the new scene, takes the old one down and brings the new one to
 * life. Destruction also has two steps: destroy marks or schedules an object, and flush_destroyed
 * takes it out.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace fl {

namespace {

// A skipped object hides its whole subtree, since its children are never queued. With root A
// holding B and then X, and B holding another X, the X directly under A is returned, because all
// of A's children are tested before B's.
SceneObject* find_in(const std::vector<std::shared_ptr<SceneObject>>& roots, std::string_view name, bool include_inactive) {
  for (auto& r : roots) {
    if (r->is_destroyed() || (!include_inactive && !r->active_self())) continue;
    if (r->name == name) return r.get();
    std::vector<SceneObject*> stack{r.get()};
    // Breadth-first within each root keeps the look-up predictable.
    for (size_t i = 0; i < stack.size(); ++i) {
      for (auto& c : stack[i]->children()) {
        if (c->is_destroyed() || (!include_inactive && !c->active_self())) continue;
        if (c->name == name) return c.get();
        stack.push_back(c.get());
      }
    }
  }
  return nullptr;
}

}  // namespace

// The component pointer is raw, so it is handed out only while its object can be locked and is not
// marked destroyed.
Component* SceneManager::ComponentHandle::get() const {
  auto o = object.lock();
  return o && !o->is_destroyed() ? component : nullptr;
}

SceneManager::~SceneManager() { clear(); }

void SceneManager::load(std::string name) { pending_ = std::move(name); }

void SceneManager::apply_pending_load() {
  if (!pending_) return;
  std::string name = std::move(*pending_);
  // Cleared before the build, so a scene that fails to build is not tried again on the next call,
  // and a load requested by a hook during the change stays pending for the next one.
  pending_.reset();
  auto built = library_.build(name);  // throws before anything of the old scene goes
  auto old = std::move(scene_roots_);
  scene_roots_.clear();
  for (auto& r : old) {
    r->mark_destroyed();
    r->set_live(false);
  }
  old.clear();
  active_name_ = name;
  log().info("scene loaded: {}", name);
  for (auto& r : built) scene_roots_.push_back(r);
  SceneObject::bring_to_life(built);
}

SceneObject* SceneManager::find(std::string_view name) const {
  if (auto* o = find_in(scene_roots_, name, false)) return o;
  return find_in(kept_roots_, name, false);
}

SceneObject* SceneManager::find_path(std::string_view path, bool include_inactive) const {
  auto slash = path.find('/');
  if (slash == std::string_view::npos) {
    if (auto* o = find_in(scene_roots_, path, include_inactive)) return o;
    return find_in(kept_roots_, path, include_inactive);
  }
  std::string_view root_name = path.substr(0, slash);
  // find_child also returns inactive objects, so the filter comes after it. A root that yields
  // nothing does not end the search, as another may share its name.
  for (auto* roots : {&scene_roots_, &kept_roots_})
    for (auto& r : *roots)
      if (r->name == root_name && !r->is_destroyed())
        if (auto* o = r->find_child(path.substr(slash + 1))) {
          if (include_inactive || o->active_in_hierarchy()) return o;
        }
  return nullptr;
}

SceneObject& SceneManager::create_object(std::string name, SceneObject* parent) {
  return attach_new(std::make_shared<SceneObject>(std::move(name)), parent);
}

SceneObject& SceneManager::instantiate(const std::string& template_path, SceneObject* parent) {
  return attach_new(library_.build_template(template_path), parent);
}

SceneObject& SceneManager::attach_new(std::shared_ptr<SceneObject> object, SceneObject* parent) {
  SceneObject& ref = *object;
  if (parent) {
    parent->attach_child(object);
    if (parent->live()) object->set_live(true);
  } else {
    add_live_root(std::move(object), false);
  }
  return ref;
}

void SceneManager::add_live_root(std::shared_ptr<SceneObject> root, bool kept) {
  (kept ? kept_roots_ : scene_roots_).push_back(root);
  root->set_live(true);
}

// Returns a snapshot with parents before their children. Each entry holds its object weakly, so a
// caller can test get() just before use and skip a component whose object went in the meantime.
std::vector<SceneManager::ComponentHandle> SceneManager::live_components() const {
  std::vector<ComponentHandle> out;
  auto walk = [&out](auto& self, const std::shared_ptr<SceneObject>& o) -> void {
    if (o->is_destroyed() || !o->active_self()) return;
    for (auto& c : o->components())
      if (c->active_and_enabled()) out.push_back({o, c.get()});
    for (auto& ch : o->children()) self(self, ch);
  };
  for (auto& r : scene_roots_) walk(walk, r);
  for (auto& r : kept_roots_) walk(walk, r);
  return out;
}

std::vector<std::shared_ptr<SceneObject>> SceneManager::roots() const {
  auto all = scene_roots_;
  all.insert(all.end(), kept_roots_.begin(), kept_roots_.end());
  return all;
}

void SceneManager::destroy(SceneObject& object, double delay) {
  double due = delay > 0 ? Application::current().clock().game_time() + delay : -1;
  if (delay <= 0) object.mark_destroyed();
  destroys_.push_back({handle_of(&object), due});
}

void SceneManager::flush_destroyed(double game_time) {
  std::vector<std::shared_ptr<SceneObject>> now;
  std::erase_if(destroys_, [&](const PendingDestroy& d) {
    auto o = d.object.lock();
    if (!o) return true;
    // An object already marked, for example through its parent, leaves now even if its own delay
    // has not run out.
    if (d.due > game_time + 1e-9 && !o->is_destroyed()) return false;
    now.push_back(o);
    return true;
  });
  // Handled only after the queue has been filtered, because hooks may queue more destroys and so
  // change destroys_.
  for (auto& o : now) {
    o->mark_destroyed();
    if (o->live()) o->set_live(false);
    o->detach();
  }
}

void SceneManager::keep(SceneObject& object) {
  if (object.parent()) object.set_parent(nullptr);
  auto it = std::find_if(scene_roots_.begin(), scene_roots_.end(), [&](auto& r) { return r.get() == &object; });
  if (it == scene_roots_.end()) return;  // already kept
  kept_roots_.push_back(*it);
  scene_roots_.erase(it);
}

bool SceneManager::is_kept(const SceneObject& root) const {
  return std::any_of(kept_roots_.begin(), kept_roots_.end(), [&](auto& r) { return r.get() == &root; });
}

void SceneManager::add_root(std::shared_ptr<SceneObject> root) { scene_roots_.push_back(std::move(root)); }

void SceneManager::remove_root(const SceneObject& root) {
  for (auto* roots : {&scene_roots_, &kept_roots_})
    roots->erase(std::remove_if(roots->begin(), roots->end(), [&](auto& r) { return r.get() == &root; }), roots->end());
}

void SceneManager::clear() {
  for (auto* roots : {&scene_roots_, &kept_roots_}) {
    auto all = std::move(*roots);
    roots->clear();
    for (auto& r : all) {
      r->mark_destroyed();
      r->set_live(false);
    }
  }
  // Comes last, so requests queued by hooks during the teardown are dropped as well.
  destroys_.clear();
}

}  // namespace fl
