#pragma once
// A fixture for tests of how soldiers behave: a scene of soldiers and the player, started, with
// the player made hard to kill, what is heard written down, and a way to run until something comes.
#include <memory>
#include <vector>

#include "framework/enemy_brain.h"
#include "framework/player_controller.h"
#include "support/app_test.h"
#include "support/recording_backend.h"

namespace fw::testing {

class SoldierTest : public fl::testing::AppTest {
 protected:
  void begin(const char* scene) {
    app->audio().set_backend(std::make_unique<fl::testing::RecordingBackend>(played));
    add_scene("Soldiers", scene);
    start("Soldiers");
    run_frames(1);
    player().set_hit_points(1e6f);
  }
  EnemyBrain& brain(const char* name = "Soldier") { return get<EnemyBrain>(name); }
  PlayerController& player() { return get<PlayerController>("Player"); }
  fl::Vec3 at(const char* name = "Soldier") { return object(name)->transform.position(); }
  // Runs until `done`, for at most `seconds`; whether it came.
  template <typename F>
  bool run_until(F done, float seconds) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
      if (done()) return true;
      run_frames(1);
    }
    return done();
  }
  bool run_until(EnemyBrain::State state, float seconds, const char* name = "Soldier") {
    return run_until([&] { return brain(name).state() == state; }, seconds);
  }

  std::vector<fl::testing::Played> played;
};

}  // namespace fw::testing
