#pragma once
// World: the running objects. It holds the root lists (the loaded scene's and those kept across
// loads), the pending destroys, and the list of live components the frame loop dispatches hooks
// to. The list is rebuilt only after objects or components came, went or moved in the tree, so a
// steady frame walks it without allocating.
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_internal.h"

namespace fl {

class Component;
class SceneObject;

class World {
 public:
  explicit World(Scheduler& scheduler) : scheduler_(scheduler) {}
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The loaded scene's objects go: marked destroyed and switched off.
  void drop_scene();
  // Built objects become the loaded scene and come to life.
  void add_scene(const std::vector<std::shared_ptr<SceneObject>>& built);
  // A new object: under `parent`, or a root of the loaded scene; it comes to life if its place is live.
  SceneObject& add(std::shared_ptr<SceneObject> object, SceneObject* parent);

  SceneObject* find(std::string_view name) const;
  SceneObject* find_path(std::string_view path, bool include_inactive) const;
  std::vector<std::shared_ptr<SceneObject>> roots() const;

  // Every live component in tree order, scene first, then kept objects.
  template <typename F>
  void for_each_live(F&& f) {
    if (live_stale_) rebuild_live();
    // Hooks may destroy objects or switch components off: each is checked as its turn comes.
    for (Component* c : live_)
      if (still_live(*c)) f(*c);
  }
  void live_changed() { live_stale_ = true; }
  // A component came to life or stopped being live.
  void set_live(Component& c, bool live);
  // The live components of this class or a class that describes it as its base, in the order
  // they came to life.
  const std::vector<Component*>& live_of(const std::type_info& type) { return by_type_[type]; }
  // The same components, freshly gathered (safe while hooks run).
  void collect_live(std::vector<Component*>& out) const;

  void destroy(SceneObject& object, double delay, double now);
  void flush_destroyed(double now);
  void keep(SceneObject& object);
  void add_root(std::shared_ptr<SceneObject> root);
  void remove_root(const SceneObject& root);
  void clear();

  Scheduler& scheduler() { return scheduler_; }

 private:
  static bool still_live(const Component& c);
  void rebuild_live();

  Scheduler& scheduler_;
  std::vector<std::shared_ptr<SceneObject>> scene_roots_, kept_roots_;
  struct PendingDestroy {
    std::weak_ptr<SceneObject> object;
    double due;  // game time; below 0 = at the end of the current step
  };
  std::vector<PendingDestroy> destroys_;
  std::vector<std::shared_ptr<SceneObject>> flushing_;  // reused by flush_destroyed
  std::vector<Component*> live_;
  std::unordered_map<std::type_index, std::vector<Component*>> by_type_;
  bool live_stale_ = true;
};

}  // namespace fl
