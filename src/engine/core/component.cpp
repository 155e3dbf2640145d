/*
 * Carries out a component's named operations and moves it through its lifecycle. Calls by name are
 * checked against the component's type before they run, while delayed calls and routines go to the
 * scheduler with game times. ComponentHooks keeps the created, live and first-frame flags and
 * changes each before the matching hook runs. Hooks and operations pass through one guard that
 * decides which exceptions end the run.
 */
#include "engine/core/component.h"

#include "engine/core/clock.h"
#include "engine/core/component_hooks.h"
#include "engine/core/component_type.h"
#include "engine/core/engine_internal.h"
#include "engine/core/fatal_error.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/core/world.h"

namespace fl {

namespace {

// A failing hook or operation is logged with where it failed; the frame goes on. A fatal error
// (a store that cannot be written) stops the run instead: going on would report unsaved progress.
template <typename F>
void guarded(Component& c, const char* what, F&& f) {
  try {
    f();
  } catch (const FatalError&) {
    throw;
  } catch (const std::exception& e) {
    log().error(fmt::format("{} of {} on \"{}\": {}", what, c.type().name(), c.object().path(), e.what()));
  }
}

}  // namespace

const char* arg_kind_name(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an integer";
    case ArgKind::Float: return "a number";
    case ArgKind::Text: return "a text";
    case ArgKind::Object: return "an object";
  }
  return "?";
}

// The numbers are the positions of the alternatives in OpArg, so reordering that variant means
// changing this switch.
ArgKind kind_of(const OpArg& arg) {
  switch (arg.index()) {
    case 1: return ArgKind::Int;
    case 2: return ArgKind::Float;
    case 3: return ArgKind::Text;
    case 4: return ArgKind::Object;
    default: return ArgKind::None;
  }
}

void Component::set_enabled(bool enabled) {
  enabled_ = enabled;
  // While the object is not live, only the flag changes here.
  if (object_->live()) object_->refresh_component_states(engine_key());
}

void Component::call(std::string_view operation, const OpArg& arg) {
  const OperationInfo* op = type_->operation(operation);
  if (!op) {
    log().error(fmt::format("{} has no operation \"{}\" (object \"{}\")", type_->name(), operation, object_->path()));
    return;
  }
  // A copy, so that the integer 3 can become 3.0 for a number; a number given for an integer is
  // refused. The error below still names the kind that was passed in.
  OpArg given = arg;
  // An int where a number is expected is fine (button arguments are written as plain JSON).
  if (op->arg == ArgKind::Float && kind_of(arg) == ArgKind::Int) given = static_cast<float>(std::get<int>(arg));
  if (kind_of(given) != op->arg) {
    log().error(fmt::format("{}.{} takes {}, was given {}", type_->name(), operation, arg_kind_name(op->arg),
                            arg_kind_name(kind_of(arg))));
    return;
  }
  // The name comes from the operation's record because the view passed in need not end in a null
  // character.
  guarded(*this, op->name.c_str(), [&] { op->invoke(*this, given); });
}

void Component::call_later(std::string_view operation, double delay) {
  // The name is copied, as the view may not outlive the delay. The due time is absolute: a delay
  // of 1.5 at game time 12 falls due at 13.5, and a game speed of 0 holds it back.
  engine().scheduler->call_later(*this, std::string(operation), clock().game_time() + delay);
}

void Component::start_routine(Routine routine) {
  if (!object_->live() || !object_->active_in_hierarchy()) return;  // an inactive object runs no routine
  engine().scheduler->start(*this, std::move(routine), clock().game_time());
}

// These bodies run when a class has no override of its own, or when an override calls them; they
// report the type, not the single component.
void Component::on_frame() { engine().world->hook_is_empty(*type_, World::Hook::Frame); }
void Component::on_late_frame() { engine().world->hook_is_empty(*type_, World::Hook::LateFrame); }
void Component::on_physics_step() { engine().world->hook_is_empty(*type_, World::Hook::PhysicsStep); }

// These dereference the engine's pointers, so they need a running application.
Application& Component::app() { return *engine().app; }
PreferenceStore& Component::prefs() { return *engine().prefs; }
Clock& Component::clock() { return *engine().clock; }
SceneManager& Component::scenes() { return *engine().scenes; }
Host& Component::host() { return *engine().host; }
SceneObject* Component::find(std::string_view name) { return engine().world->find(name); }

void ComponentHooks::create(Component& c) {
  if (c.created_) return;
  // Set before the hook, so a hook that throws or leads back here does not run twice.
  c.created_ = true;
  guarded(c, "on_create", [&] { c.on_create(); });
}

void ComponentHooks::update_live(Component& c, bool live) {
  // A component cannot go live before create() has run; asking earlier counts as not live.
  live = live && c.created_;
  if (c.live_ == live) return;
  // Changed ahead of the hooks, so one that asks for the same state again returns above. Enable
  // and disable therefore alternate.
  c.live_ = live;
  if (engine_running()) {
    // The world learns of the change before the hook runs, and only while an engine is there to
    // hold it.
    engine().world->set_live(c, live);
    if (live && !c.first_frame_done_) engine().world->first_frame_due();
  }
  if (live)
    guarded(c, "on_enable", [&] { c.on_enable(); });
  else
    guarded(c, "on_disable", [&] { c.on_disable(); });
}

void ComponentHooks::first_frame(Component& c) {
  // Marked first, so a hook that throws is logged and not tried again next frame.
  c.first_frame_done_ = true;
  guarded(c, "on_first_frame", [&] { c.on_first_frame(); });
}

void ComponentHooks::run(Component& c, const char* what, const std::function<void()>& f) { guarded(c, what, f); }

}  // namespace fl
