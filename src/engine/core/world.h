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
class ComponentType;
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

  // The per-frame hooks, each dispatched to the live components whose class has something there.
  enum class Hook { PhysicsStep, Frame, LateFrame, Count };

  // The live components in tree order (scene first, then kept objects) that may do something in
  // `hook`.
  template <typename F>
  void for_each_live(Hook hook, F&& f) {
    each_live(hook_live_[static_cast<int>(hook)], f);
  }
  // Every live component in tree order, when one came to life without having had its first frame.
  template <typename F>
  void for_each_awaiting_first_frame(F&& f) {
    if (!first_frames_due_) return;
    first_frames_due_ = false;
    each_live(live_, f);
  }
  void first_frame_due() { first_frames_due_ = true; }
  // A class's own hook turned out to be the empty one of Component.
  void hook_is_empty(const ComponentType& type, Hook hook);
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
  template <typename F>
  void each_live(const std::vector<Component*>& list, F& f) {
    if (live_stale_) rebuild_live();
    // Hooks may destroy objects or switch components off: each is checked as its turn comes.
    for (Component* c : list)
      if (still_live(*c)) f(*c);
  }

  Scheduler& scheduler_;
  std::vector<std::shared_ptr<SceneObject>> scene_roots_, kept_roots_;
  struct PendingDestroy {
    std::weak_ptr<SceneObject> object;
    double due;  // game time; below 0 = at the end of the current step
  };
  std::vector<PendingDestroy> destroys_;
  std::vector<std::shared_ptr<SceneObject>> flushing_;  // reused by flush_destroyed
  std::vector<Component*> live_;
  std::vector<Component*> hook_live_[static_cast<int>(Hook::Count)];
  std::unordered_map<const ComponentType*, unsigned> empty_hooks_;  // bits by Hook
  bool first_frames_due_ = false;
  std::unordered_map<std::type_index, std::vector<Component*>> by_type_;
  bool live_stale_ = true;
};

}  // namespace fl
