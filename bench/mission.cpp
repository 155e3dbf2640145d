// How fast the headless game plays a whole mission: BM_MissionPlaythrough plays mode 2 level 10
// (the heaviest shipped mission: 26 soldiers in seven waves, fuel drums, patrolling trucks) from
// its briefing to its result screen, the autopilot doing the fighting. Reported as a counter: game
// seconds simulated per wall second (how many times faster than real time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

#include "app/autopilot.h"
#include "engine/app/application.h"
#include "game/state/keys.h"

namespace {

// Plays the mission once; returns the game seconds it took.
double play_mission() {
  fl::Application app;
  app.prefs().set(keys::SelectMode, 2);
  app.prefs().set(keys::SelectLevel, 10);
  app.start("Mode2");
  app.run_for(25);  // the briefing types itself out
  if (std::string why = app.press("Canvas/InstructionPanel/OK"); !why.empty()) throw std::runtime_error(why);
  app.run_frames(2);
  fl::run_autopilot(app, 600);
  while (app.scenes().active_scene_name() != "level_end" && app.clock().game_time() < 900) app.run_frame();
  if (app.scenes().active_scene_name() != "level_end") throw std::runtime_error("the mission did not end");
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
