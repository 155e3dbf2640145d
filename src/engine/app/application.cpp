/*
 * Ties the services of one run together and drives them frame by frame. The constructor builds
 * them in the order they depend on each other and publishes raw pointers to them through
 * set_engine once they exist; the destructor empties the world first, while those pointers still
 * hold. In between, run_frame is the one place where time moves: it advances the clock, and
 * physics, component hooks and the scheduler then work from that same clock. Destroyed objects are
 * flushed between the passes, and a quit is answered only once the frame has ended.
 */
#include "engine/app/application.h"

#include <algorithm>
#include <cassert>

#include "engine/core/class_reset.h"
#include "engine/core/component_hooks.h"
#include "engine/core/engine_internal.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/host/host.h"
#include "engine/physics/physics_world.h"
#include "engine/render/model.h"
#include "engine/ui/interaction.h"

namespace fl {

namespace {
Application* g_current = nullptr;
}  // namespace

// Call only while exists() is true; the assertion states that precondition.
Application& Application::current() {
  assert(g_current && "no Application is running");
  return *g_current;
}

bool Application::exists() { return g_current != nullptr; }

// config.root is moved from here, so the body reads root_ instead.
Application::Application(AppConfig config) : root_(std::move(config.root)), random_(config.seed) {
  assert(!g_current && "only one Application runs at a time");
  g_current = this;
  log().clear();
  log().set_verbose(config.verbose);
  if (!config.data_dir.empty()) log().attach_file((config.data_dir / "fireline.log").string());
  reset_class_fields();
  data_folder_lock_ = std::move(config.data_folder_lock);
  store_ = config.store ? std::move(config.store) : PreferenceStore::in_memory();
  host_ = std::make_unique<Host>(std::move(config.settings), config.data_dir, root_ / "assets");
  ModelLibrary::shipped().set_player_folder(config.data_dir.empty() ? std::filesystem::path{} : models_folder(config.data_dir));
  audio_ = std::make_unique<AudioSystem>(root_ / "assets");
  physics_ = std::make_unique<PhysicsWorld>();
  // Sound is stopped and answered by the level itself, on the default layer; characters and the
  // other things with layers of their own let it by.
  audio_->set_walls([physics = physics_.get()](const Vec3& from, const Vec3& direction, float max_distance,
                                               const SceneObject* ignore) -> std::optional<float> {
    auto hit = physics->raycast(from, direction, max_distance, LayerMask::of({0}), ignore);
    return hit ? std::optional<float>(hit->distance) : std::nullopt;
  });
  world_ = std::make_unique<World>(scheduler_);
  scenes_ = std::make_unique<SceneManager>(SceneLibrary(root_ / "scenes"), *world_);
  if (!config.data_dir.empty()) scenes_->library().add_folder(levels_folder(config.data_dir));
  // These are raw pointers, so the services must be built before this and must not be replaced
  // during the run.
  parts_ = std::make_unique<EngineParts>(EngineParts{this, &clock_, store_.get(), scenes_.get(), host_.get(),
                                                     &scheduler_, world_.get(), physics_.get(), audio_.get()});
  set_engine(parts_.get());
}

Application::~Application() {
  world_->clear();
  scheduler_.clear();
  scenes_.reset();
  world_.reset();
  physics_.reset();  // after the scene: colliders leave the world as their objects go
  set_engine(nullptr);
  log().set_listener(nullptr);
  g_current = nullptr;
}

// Both steps run at once, so a SceneError reaches the caller, whereas run_frame catches it and
// keeps its text in errors_.
void Application::start(const std::string& scene) {
  scenes_->load(scene);
  scenes_->apply_pending_load();
}

void Application::step_physics(double game_dt) {
  if (clock_.game_speed() <= 0) return;
  accumulator_ += game_dt;
  constexpr double step = Clock::kFixedStep;
  // Whole steps are taken and the rest waits for the next frame: if the step were 0.02 s, a frame
  // of 0.05 s would run two and keep 0.01. The small tolerance lets a step run when rounding
  // leaves the sum just short of it.
  while (accumulator_ >= step - 1e-9) {
    accumulator_ -= step;
    world_->for_each_live(World::Hook::PhysicsStep, [](Component& c) { ComponentHooks::physics_step(c); });
    physics_->fixed_step(step);
    world_->flush_destroyed(clock_.game_time());
  }
}

void Application::run_frame(double real_dt) {
  if (scenes_->load_pending()) {
    try {
      scenes_->apply_pending_load();
    } catch (const SceneError& e) {
      errors_.push_back(e.what());
      log().error(e.what());
    }
  }
  clock_.advance(real_dt);
  step_physics(clock_.frame_time());

  world_->for_each_awaiting_first_frame([](Component& c) {
    if (ComponentHooks::needs_first_frame(c)) ComponentHooks::first_frame(c);
  });
  world_->flush_destroyed(clock_.game_time());

  // A component created since the first-frame pass has not started yet, so it is passed over until
  // it has.
  world_->for_each_live(World::Hook::Frame, [](Component& c) {
    if (ComponentHooks::started(c)) ComponentHooks::frame(c);
  });
  scheduler_.run_due(clock_.game_time());
  world_->flush_destroyed(clock_.game_time());

  world_->for_each_live(World::Hook::LateFrame, [](Component& c) {
    if (ComponentHooks::started(c)) ComponentHooks::late_frame(c);
  });
  world_->flush_destroyed(clock_.game_time());

  if (render_) render_();
  // Input is closed after rendering, so the hooks and the render callback see the same frame's
  // input.
  input_.end_frame();
  if (host_->quit_requested() && !quitting_) finish_quit();
}

// The flag is set first, so quit_requested() is already true inside the quit hooks and they run
// only once. The hooks work through a list taken beforehand, and an object destroyed by an earlier
// hook is skipped.
void Application::finish_quit() {
  quitting_ = true;
  std::vector<Component*> live;
  world_->collect_live(live);
  for (Component* c : live)
    if (!c->object().is_destroyed()) ComponentHooks::quit(*c);
}

void Application::run_frames(int n, double real_dt) {
  for (int i = 0; i < n && !quitting_; ++i) run_frame(real_dt);
}

// With frames of 0.3 s, one second takes four frames and ends at 1.2. real_dt must move the clock
// on, or the loop ends only by a quit.
void Application::run_for(double seconds, double real_dt) {
  double end = clock_.real_time() + seconds;
  while (clock_.real_time() < end - 1e-9 && !quitting_) run_frame(real_dt);
}

std::string Application::press(const std::string& path) { return press_path(*scenes_, path); }

}  // namespace fl
