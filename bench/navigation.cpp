// How long the navigation mesh of the largest shipped level takes to build (it is built at load).
#include <benchmark/benchmark.h>

#include "engine/app/application.h"
#include "engine/nav/nav_mesh.h"
#include "framework/level_navigation.h"
#include "game/state/keys.h"

namespace {

// The static geometry of the shipped level with the most triangles.
fl::NavTriangles largest_level() {
  fl::NavTriangles largest;
  for (int mode : {1, 2})
    for (int level = 1; level <= 10; ++level) {
      fl::Application app;
      app.prefs().set(keys::SelectMode, mode);
      app.prefs().set(keys::SelectLevel, level);
      app.start("Mode" + std::to_string(mode));
      app.run_frames(1);
      fl::NavTriangles geometry = fw::level_geometry(app.scenes());
      if (geometry.indices.size() > largest.indices.size()) largest = std::move(geometry);
    }
  return largest;
}

void BM_NavMeshBuildLargestLevel(benchmark::State& state) {
  fl::NavTriangles geometry = largest_level();
  for (auto _ : state) benchmark::DoNotOptimize(fl::NavMesh::build(geometry));
  state.counters["triangles"] = static_cast<double>(geometry.indices.size() / 3);
}
// The mesh is built on several threads: wall time is what a player waits.
BENCHMARK(BM_NavMeshBuildLargestLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
