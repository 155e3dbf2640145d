// How fast the headless game plays a whole mission: BM_MissionPlaythrough plays mode 2 level 10
// (the heaviest shipped mission: 26 soldiers in seven waves, fuel drums, patrolling trucks) from
// its briefing to its result screen along the timedemo's fixed route (tests/e2e/timedemo.script:
// the autopilot only shoots soldiers, and this level is won by blowing up its drums and tanks too).
// Reported as a counter: game seconds simulated per wall second (how many times faster than real
// time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "app/script_runner.h"
#include "engine/app/application.h"
#include "engine/host/host.h"

namespace {

const std::vector<fl::ScriptStep>& route() {
  static const std::vector<fl::ScriptStep> steps = [] {
    const auto file = fl::game_root() / "tests" / "e2e" / "timedemo.script";
    std::ifstream in(file);
    std::vector<fl::ScriptStep> parsed;
    std::ostream nowhere(nullptr);
    if (!fl::parse_script(in, file.string(), parsed, nowhere)) throw std::runtime_error("cannot read " + file.string());
    return parsed;
  }();
  return steps;
}

// Plays the mission once; returns the game seconds it took.
double play_mission() {
  fl::Application app;
  std::ostream nowhere(nullptr);
  const fl::ScriptTally tally = fl::run_steps(app, route(), "timedemo.script", nowhere);
  if (tally.failed > 0 || app.scenes().active_scene_name() != "level_end") throw std::runtime_error("the mission did not end");
  return app.clock().game_time();
}

void BM_MissionPlaythrough(benchmark::State& state) {
  double game_seconds = 0, wall_seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    game_seconds += play_mission();
    wall_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["game_s_per_wall_s"] = game_seconds / wall_seconds;
  state.counters["game_s"] = game_seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MissionPlaythrough)->Unit(benchmark::kMillisecond);

}  // namespace
