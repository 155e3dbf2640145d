#pragma once
// Component: behaviour attached to one SceneObject.
//
// Lifecycle hooks, called only by the engine loop, in this order:
//   on_create        once, when the component is created with its scene or object
//   on_enable        whenever it becomes active and enabled (object active in hierarchy)
//   on_first_frame   once, before its first on_frame
//   on_physics_step  every fixed step (0.02 s of game time)
//   on_trigger_enter/stay/leave, on_collision_enter   after each fixed step
//   on_frame         every frame, then due delayed calls and routines
//   on_late_frame    every frame after every on_frame
//   on_disable       whenever it stops being active and enabled
//   on_quit          when the application quits
// A class that leaves on_physics_step, on_frame or on_late_frame empty is skipped for that hook
// after its first call, so an override calls its own base class's hook, never Component's.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/core/operation.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace fl {

class Application;
class Collider;
class ComponentType;
class Host;
class PreferenceStore;
class SceneManager;

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *object_; }
  Transform& transform() const { return object_->transform; }
  const ComponentType& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool active_and_enabled() const { return live_; }

  // Calls one of this component's named operations now. Unknown names or a wrong argument
  // are logged as errors.
  void call(std::string_view operation, const OpArg& arg = {});
  // Calls the named operation after `delay` seconds of game time, unless this object goes first.
  void call_later(std::string_view operation, double delay);
  void start_routine(Routine routine);

  // The running application's services.
  static Application& app();
  static PreferenceStore& prefs();
  static Clock& clock();
  static SceneManager& scenes();
  static Host& host();
  // The first active object with this name in the loaded scene or among the kept objects.
  static SceneObject* find(std::string_view name);

 protected:
  virtual void on_create() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void on_first_frame() {}
  virtual void on_frame();
  virtual void on_late_frame();
  virtual void on_physics_step();
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_stay(Collider&) {}
  virtual void on_trigger_leave(Collider&) {}
  virtual void on_collision_enter(Collider&) {}
  virtual void on_quit() {}

 private:
  friend class ComponentHooks;
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool first_frame_done_ = false;
};

}  // namespace fl
