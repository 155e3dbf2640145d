/*
 * Owns the running scene's roots and those kept across loads, and derives from them the lists of
 * live components by hook and by type. Roots are listed before their hooks run, so a hook can
 * already find them. Changes to the tree or to a component's state call live_changed(), and
 * rebuild_live fills the hook lists anew in tree order. Destroyed objects are marked or scheduled
 * first and leave the tree in flush_destroyed.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/scene_object.h"

namespace fl {

namespace {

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

World::~World() { clear(); }

void World::drop_scene() {
  EngineKey key = engine_key();
  // The old roots are moved out first, so hooks that run during the teardown no longer find them
  // by name. Kept roots are not touched.
  auto old = std::move(scene_roots_);
  scene_roots_.clear();
  live_changed();
  for (auto& r : old) {
    r->mark_destroyed(key);
    r->set_live(false, key);
  }
}

void World::add_scene(const std::vector<std::shared_ptr<SceneObject>>& built) {
  scene_roots_.insert(scene_roots_.end(), built.begin(), built.end());
  live_changed();
  SceneObject::bring_to_life(built, engine_key());
}

SceneObject& World::add(std::shared_ptr<SceneObject> object, SceneObject* parent) {
  EngineKey key = engine_key();
  SceneObject& ref = *object;
  if (parent) {
    parent->attach_child(object, key);
    if (parent->live()) object->set_live(true, key);
  } else {
    scene_roots_.push_back(object);
    live_changed();
    object->set_live(true, key);
  }
  return ref;
}

SceneObject* World::find(std::string_view name) const {
  if (auto* o = find_in(scene_roots_, name, false)) return o;
  return find_in(kept_roots_, name, false);
}

SceneObject* World::find_path(std::string_view path, bool include_inactive) const {
  auto slash = path.find('/');
  if (slash == std::string_view::npos) {
    if (auto* o = find_in(scene_roots_, path, include_inactive)) return o;
    return find_in(kept_roots_, path, include_inactive);
  }
  std::string_view root_name = path.substr(0, slash);
  for (auto* roots : {&scene_roots_, &kept_roots_})
    for (auto& r : *roots)
      if (r->name == root_name && !r->is_destroyed())
        if (auto* o = r->find_child(path.substr(slash + 1))) {
          // The path walk ignores active flags, so they are tested on the result. A path such as
          // "Canvas/" leaves an empty remainder and yields the root itself.
          if (include_inactive || o->active_in_hierarchy()) return o;
        }
  return nullptr;
}

std::vector<std::shared_ptr<SceneObject>> World::roots() const {
  auto all = scene_roots_;
  all.insert(all.end(), kept_roots_.begin(), kept_roots_.end());
  return all;
}

// Both tests are needed: marking an object destroyed only sets a flag, and its components stay
// enabled until the flush.
bool World::still_live(const Component& c) { return !c.object().is_destroyed() && c.active_and_enabled(); }

void World::collect_live(std::vector<Component*>& out) const {
  out.clear();
  auto walk = [&out](auto& self, const SceneObject& o) -> void {
    if (o.is_destroyed() || !o.active_self()) return;
    for (auto& c : o.components())
      if (c->active_and_enabled()) out.push_back(c.get());
    for (auto& ch : o.children()) self(self, *ch);
  };
  for (auto& r : scene_roots_) walk(walk, *r);
  for (auto& r : kept_roots_) walk(walk, *r);
}

void World::rebuild_live() {
  collect_live(live_);
  for (auto& list : hook_live_) list.clear();
  for (Component* c : live_) {
    auto empty = empty_hooks_.find(&c->type());
    // Each set bit leaves the component out of one hook's list: a mask of binary 101 skips hooks 0
    // and 2 but still adds it for hook 1. A type with no record goes into every list.
    unsigned skip = empty == empty_hooks_.end() ? 0 : empty->second;
    for (int h = 0; h < static_cast<int>(Hook::Count); ++h)
      if (!(skip & (1u << h))) hook_live_[h].push_back(c);
  }
  live_stale_ = false;
}

// Recorded per type, so it covers all components of that type, and clear() leaves the record in
// place.
void World::hook_is_empty(const ComponentType& type, Hook hook) {
  empty_hooks_[&type] |= 1u << static_cast<int>(hook);
  live_changed();
}

// Files the component under each kind its type lists, in the order components go live rather than
// in tree order. Going live twice without a stop between would list it twice.
void World::set_live(Component& c, bool live) {
  live_changed();
  for (const std::type_index& kind : c.type().kinds()) {
    auto& list = by_type_[kind];
    if (live)
      list.push_back(&c);
    else
      std::erase(list, &c);
  }
}

void World::destroy(SceneObject& object, double delay, double now) {
  // The -1 lies before any game time from zero up, so an immediate request goes at the next flush;
  // at time 10 a delay of 2 gives 12.
  double due = delay > 0 ? now + delay : -1;
  if (delay <= 0) object.mark_destroyed(engine_key());
  destroys_.push_back({handle_of(&object), due});
}

void World::flush_destroyed(double now) {
  if (destroys_.empty()) return;
  EngineKey key = engine_key();
  flushing_.clear();
  std::erase_if(destroys_, [&](const PendingDestroy& d) {
    auto o = d.object.lock();
    if (!o) return true;
    // The small margin keeps a rounding error in the summed time from costing a frame. An object
    // already marked goes now, whatever its delay.
    if (d.due > now + 1e-9 && !o->is_destroyed()) return false;
    flushing_.push_back(o);
    return true;
  });
  // flushing_ holds shared references, so each object outlives its removal from the tree until the
  // list is cleared below.
  for (auto& o : flushing_) {
    o->mark_destroyed(key);
    if (o->live()) o->set_live(false, key);  // its hooks still see it in its place
    // detach takes a root out of the world only while it is live, and it has just been switched
    // off, so roots are removed directly.
    if (o->parent())
      o->detach(key);
    else
      remove_root(*o);
  }
  flushing_.clear();
}

void World::keep(SceneObject& object) {
  // For a live child this puts it among the scene roots, where the search below finds it.
  if (object.parent()) object.set_parent(nullptr);
  auto it = std::find_if(scene_roots_.begin(), scene_roots_.end(), [&](auto& r) { return r.get() == &object; });
  if (it == scene_roots_.end()) return;  // already kept
  kept_roots_.push_back(*it);
  scene_roots_.erase(it);
  live_changed();
}

void World::add_root(std::shared_ptr<SceneObject> root) {
  scene_roots_.push_back(std::move(root));
  live_changed();
}

void World::remove_root(const SceneObject& root) {
  for (auto* roots : {&scene_roots_, &kept_roots_})
    std::erase_if(*roots, [&](auto& r) { return r.get() == &root; });
  live_changed();
}

void World::clear() {
  EngineKey key = engine_key();
  for (auto* roots : {&scene_roots_, &kept_roots_}) {
    // Teardown walks a separate vector, so hooks that add or remove roots do not disturb the loop.
    auto all = std::move(*roots);
    roots->clear();
    for (auto& r : all) {
      r->mark_destroyed(key);
      r->set_live(false, key);
    }
  }
  destroys_.clear();
  // These lists hold raw pointers into the objects just torn down, so none may remain.
  live_.clear();
  for (auto& list : hook_live_) list.clear();
  by_type_.clear();
  live_stale_ = true;
}

}  // namespace fl
