// How long the engine takes for the things a frame and a scene change do, for every shipped scene;
// a frame also reports how many heap allocations it made (a steady frame should make none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "engine/app/application.h"
#include "engine/data/scene_library.h"
#include "engine/store/preference_store.h"
#include "framework/enemy_brain.h"
#include "framework/object_pool.h"
#include "framework/player_controller.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// g++ cannot see that the replaced new above is malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

const std::filesystem::path kScenes = std::filesystem::path(fl::game_root()) / "scenes";

// Building a scene file into objects (parse, bind fields, resolve references).
void BM_BuildScene(benchmark::State& state, const std::string& name) {
  fl::SceneLibrary library(kScenes);
  for (auto _ : state) benchmark::DoNotOptimize(library.build(name));
}

// One headless frame of a running scene (physics steps, hooks, scheduler), a few frames in.
void BM_Frame(benchmark::State& state, const std::string& name) {
  fl::Application app;
  app.scenes().library().add_folder(fl::game_root() / "tests" / "scenes");
  app.start(name);
  app.run_frames(5);
  long before = g_allocations;
  for (auto _ : state) app.run_frame();
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
}

const bool registered = [] {
  for (const std::string& name : fl::SceneLibrary(kScenes).scene_names()) {
    benchmark::RegisterBenchmark(("BM_BuildScene/" + name).c_str(), BM_BuildScene, name)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_Frame/" + name).c_str(), BM_Frame, name)->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

// One headless frame of the practice range while the player holds the trigger of an automatic
// gun on the cover: marks, sparks, dust, flashes and tracers, once their pools are full.
void BM_FrameFiring(benchmark::State& state) {
  fl::Application app;
  app.scenes().library().add_folder(fl::game_root() / "tests" / "scenes");
  app.start("test_range");
  app.run_frames(2);
  for (auto* brain : {"Soldier1", "Soldier2"})
    app.scenes().find_path(brain, true)->get_component<fw::EnemyBrain>()->sight_range = 0;
  auto* player = fw::PlayerController::current();
  auto* weapons = app.scenes().find_path("Player/Camera/Weapons", true)->get_component<fw::WeaponList>();
  weapons->select_weapon(4);
  app.run_frames(2);
  fw::Weapon* gun = weapons->current_weapon();
  player->look_at(app.scenes().find_path("Cover", true)->transform.position());
  auto hold_trigger = [&] {
    gun->rounds_in_clip = gun->clip_size;
    gun->fire();
    app.run_frame();
  };
  for (int i = 0; i < 1200; ++i) hold_trigger();  // every mark laid, every pool full
  long before = g_allocations;
  for (auto _ : state) hold_trigger();
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
  state.counters["marks_on_cover"] =
      static_cast<double>(app.scenes().find_path("Cover", true)->get_components_in_children<fw::BulletMark>().size());
}
BENCHMARK(BM_FrameFiring)->Unit(benchmark::kMicrosecond);

// A durable store write (its own transaction, synced).
void BM_StoreWrite(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "fireline_bench_store";
  std::filesystem::remove_all(dir);
  auto store = fl::PreferenceStore::open(dir / "prefs.sqlite3");
  int i = 0;
  for (auto _ : state) store->set_int("TotalCash", ++i);
  store.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreWrite);

void BM_StoreRead(benchmark::State& state) {
  auto store = fl::PreferenceStore::in_memory();
  store->set_int("TotalCash", 5);
  for (auto _ : state) benchmark::DoNotOptimize(store->get_int("TotalCash"));
}
BENCHMARK(BM_StoreRead);

}  // namespace
