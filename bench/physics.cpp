// How long the physics world takes for a fixed step and for the queries gameplay makes.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "engine/app/application.h"
#include "engine/physics/physics_world.h"

namespace {

// A floor, `n` soldiers' worth of kinematic capsules walking through trigger zones, and crates.
std::string crowd_scene(int n) {
  std::string objects =
      R"({"name": "Floor", "components": [{"type": "BoxCollider", "size": [200, 1, 200], "center": [0, -0.5, 0]}]})";
  for (int i = 0; i < n; ++i) {
    // Ten to a row, 4 apart: i = 23 gives x = 3 * 4 - 20 = -8 and z = 2 * 4 - 20 = -12.
    float x = static_cast<float>(i % 10) * 4 - 20, z = static_cast<float>(i / 10) * 4 - 20;
    objects += fmt::format(
        R"(, {{"name": "Walker{}", "position": [{}, 0, {}], "components": [{{"type": "CapsuleCollider", "center": [0, 1, 0]}}]}})",
        i, x, z);
    // Two wide and centred 1 further along x, the zone reaches back to the walker's own x, so the
    // two overlap.
    objects += fmt::format(
        R"(, {{"name": "Zone{}", "position": [{}, 1, {}], "components": [{{"type": "BoxCollider", "is_trigger": true, "size": [2, 2, 2]}}]}})",
        i, x + 1, z);
    objects += fmt::format(
        R"(, {{"name": "Crate{}", "position": [{}, 3, {}], "components": [{{"type": "BoxCollider"}}, {{"type": "RigidBody"}}]}})",
        i, x + 2, z + 2);
  }
  return R"({"objects": [)" + objects + "]}";
}

struct Crowd {
  explicit Crowd(int n) {
    app.scenes().library().add_inline("Crowd", crowd_scene(n));
    app.start("Crowd");
    // Runs in the constructor, so these frames stay outside the timed loops.
    app.run_frames(30);
  }
  fl::Application app;
};

void BM_FixedStep(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)));
  auto& world = crowd.app.physics();
  for (auto _ : state) world.fixed_step(fl::Clock::kFixedStep);
}
BENCHMARK(BM_FixedStep)->Arg(10)->Arg(100);

void BM_Raycast(benchmark::State& state) {
  Crowd crowd(100);
  auto& world = crowd.app.physics();
  // The ray passes 1 from the first row at z = -20 and ends at x = 70, beyond the last column at x
  // = 16.
  for (auto _ : state) benchmark::DoNotOptimize(world.raycast({-30, 1, -19}, {1, 0, 0}, 100));
}
BENCHMARK(BM_Raycast);

void BM_OverlapSphere(benchmark::State& state) {
  Crowd crowd(100);
  auto& world = crowd.app.physics();
  // Nine walkers are placed within 7 of the origin: rows and columns -4, 0 and 4, the corners
  // about 5.7 away.
  for (auto _ : state) benchmark::DoNotOptimize(world.overlap_sphere({0, 0, 0}, 7));
}
BENCHMARK(BM_OverlapSphere);

}  // namespace
