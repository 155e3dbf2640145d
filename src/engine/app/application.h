#pragma once
// Application: one run of the game (or one test). Owns the clock, the store, the scenes, the
// scheduler and the services, and steps frames in the order the engine documents:
//   1 a requested scene load   2 input   3 fixed physics steps   4 first frames
//   5 on_frame, then due delayed calls and routines   6 late frames   7 render
// Starting an Application resets every class-wide field.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/clock.h"
#include "engine/core/private_files.h"
#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "engine/data/scene_manager.h"
#include "engine/host/host.h"
#include "engine/input/input.h"
#include "engine/store/preference_store.h"

namespace fl {

class PhysicsWorld;
class World;
struct EngineParts;

struct AppConfig {
  std::filesystem::path root = game_root();  // holds scenes/ and assets/
  std::filesystem::path data_dir;            // empty: no log file, links recorded only
  std::unique_ptr<PreferenceStore> store;    // null: in memory
  std::optional<DataFolderLock> data_folder_lock;  // held for the whole run
  HostSettings settings = HostSettings::defaults();
  bool verbose = false;
  uint64_t seed = Random::kDefaultSeed;  // of the one random source
};

class Application {
 public:
  explicit Application(AppConfig config = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The running application; there is one at a time.
  static Application& current();
  static bool exists();

  Clock& clock() { return clock_; }
  Random& random() { return random_; }
  PreferenceStore& prefs() { return *store_; }
  SceneManager& scenes() { return *scenes_; }
  Scheduler& scheduler() { return scheduler_; }
  Host& host() { return *host_; }
  Input& input() { return input_; }
  AudioSystem& audio() { return *audio_; }
  // Registered as the first fixed-step system.
  PhysicsWorld& physics() { return *physics_; }
  const std::filesystem::path& root() const { return root_; }

  // Loads the first scene now. Throws SceneError.
  void start(const std::string& scene);
  void run_frame(double real_dt = Clock::kDefaultFrameTime);
  void run_frames(int n, double real_dt = Clock::kDefaultFrameTime);
  // Frames at `real_dt` until `seconds` of unscaled time have passed.
  void run_for(double seconds, double real_dt = Clock::kDefaultFrameTime);
  // Presses the button on the object at `path`; returns what stood in the way, or "".
  std::string press(const std::string& path);
  bool quit_requested() const { return quitting_; }

  // Windowed front end: called at step 7 of every frame.
  void set_render_hook(std::function<void()> hook) { render_ = std::move(hook); }
  // Errors that stopped a frame step (a broken scene on load), in order; the frame went on.
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  void step_physics(double game_dt);
  void finish_quit();

  std::filesystem::path root_;
  Clock clock_;
  Random random_;
  std::optional<DataFolderLock> data_folder_lock_;  // released after the store is closed
  std::unique_ptr<PreferenceStore> store_;
  Scheduler scheduler_;
  std::unique_ptr<Host> host_;
  Input input_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<EngineParts> parts_;
  std::function<void()> render_;
  std::vector<std::string> errors_;
  double accumulator_ = 0;
  bool quitting_ = false;
};

}  // namespace fl
