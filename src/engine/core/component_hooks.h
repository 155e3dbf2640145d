#pragma once
// Hook dispatch: how the engine brings a component to life and calls its hooks.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/engine_internal.h"

namespace fl {

// The engine's door to a component's protected hooks and lifecycle flags.
class ComponentHooks {
 public:
  static void attach(Component& c, SceneObject& o, const ComponentType& t) {
    c.object_ = &o;
    c.type_ = &t;
  }
  static void set_enabled_flag(Component& c, bool e) { c.enabled_ = e; }
  static void create(Component& c);
  static void update_live(Component& c, bool live);
  static bool needs_first_frame(const Component& c) { return c.live_ && !c.first_frame_done_; }
  static void first_frame(Component& c);
  static void frame(Component& c) { run(c, "on_frame", [&] { c.on_frame(); }); }
  static void late_frame(Component& c) { run(c, "on_late_frame", [&] { c.on_late_frame(); }); }
  static void physics_step(Component& c) { run(c, "on_physics_step", [&] { c.on_physics_step(); }); }
  static void trigger_enter(Component& c, Collider& o) { run(c, "on_trigger_enter", [&] { c.on_trigger_enter(o); }); }
  static void trigger_stay(Component& c, Collider& o) { run(c, "on_trigger_stay", [&] { c.on_trigger_stay(o); }); }
  static void trigger_leave(Component& c, Collider& o) { run(c, "on_trigger_leave", [&] { c.on_trigger_leave(o); }); }
  static void collision_enter(Component& c, Collider& o) {
    run(c, "on_collision_enter", [&] { c.on_collision_enter(o); });
  }
  static void quit(Component& c) { run(c, "on_quit", [&] { c.on_quit(); }); }
  static bool started(const Component& c) { return c.first_frame_done_; }
  // Runs a hook; an exception is logged with the component and object, and the loop goes on.
  static void run(Component& c, const char* what, const std::function<void()>& f);
};

}  // namespace fl
