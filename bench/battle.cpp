// What a fight costs as it grows: BM_Battle/N is the mission scene of mode 2 level 10 (the
// heaviest shipped mission) with its seven waves replaced by one wave of N soldiers spread over the
// map, every one alerted at once, so each frame every soldier either chases the player (sweeps
// along the ground) or stands and shoots at him (rays). The player cannot die. Reported: wall time
// per frame, after a second of fighting to let the chase settle in.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/host/host.h"
#include "framework/enemy_brain.h"
#include "framework/player_controller.h"
#include "game/state/keys.h"

namespace {

using Json = nlohmann::json;

constexpr int kLevel = 10;
constexpr float kGrid = 2;           // metres between the places soldiers may stand on
constexpr float kClearOfPlayer = 6;  // no soldier starts closer to the player than this

Json& child(Json& object, const std::string& name) {
  for (auto& c : object["children"])
    if (c["name"] == name) return c;
  throw std::runtime_error("no child " + name);
}

Json& root(Json& scene, const std::string& name) {
  for (auto& o : scene["objects"])
    if (o["name"] == name) return o;
  throw std::runtime_error("no object " + name);
}

// The ground a building or cover block stands on: its box collider's size times its scale.
std::pair<float, float> footprint(const Json& block) {
  Json scale = block.value("scale", Json::array({1, 1, 1}));
  for (auto& c : block["components"])
    if (c["type"] == "BoxCollider") {
      Json size = c.value("size", Json::array({1, 1, 1}));
      return {size[0].get<float>() * scale[0].get<float>(), size[2].get<float>() * scale[2].get<float>()};
    }
  return {scale[0].get<float>(), scale[2].get<float>()};
}

bool inside_any(const Json& boxes, float x, float z) {
  for (auto& b : boxes) {
    float bx = b["position"][0], bz = b["position"][2];
    auto [w, d] = footprint(b);
    if (std::abs(x - bx) < w / 2 + 1 && std::abs(z - bz) < d / 2 + 1) return true;
  }
  return false;
}

// The mode 2 scene with level 10's waves folded into one wave of `soldiers`.
std::string battle_scene(int soldiers) {
  std::ifstream in(fl::game_root() / "scenes" / "Mode2.json");
  Json scene = Json::parse(in);
  std::string level = "Level" + std::to_string(kLevel);
  Json& content = child(root(scene, "LevelContent"), level + "Content");
  Json model = child(content, "Wave0")["children"][0];
  Json& spot = child(child(root(scene, "Levels"), level), "Start");
  float px = spot["position"][0], pz = spot["position"][2];

  // Open ground on a fine grid, walked with a large stride so any count spreads over the map.
  Json& map = root(scene, "Map");
  std::vector<std::pair<float, float>> open;
  for (float z = -46; z <= 46; z += kGrid)
    for (float x = -46; x <= 46; x += kGrid)
      if (!inside_any(child(map, "Buildings")["children"], x, z) && !inside_any(child(map, "Cover")["children"], x, z) &&
          std::hypot(x - px, z - pz) > kClearOfPlayer)
        open.emplace_back(x, z);
  if (static_cast<size_t>(soldiers) > open.size()) throw std::runtime_error("not enough room for the soldiers");
  Json wave = {{"name", "Wave0"}, {"active", false}, {"children", Json::array()}};
  for (int i = 0; i < soldiers; ++i) {
    auto [x, z] = open[(static_cast<size_t>(i) * 97) % open.size()];
    Json s = model;
    s["name"] = "Soldier" + std::to_string(i + 1);
    s["position"] = {x, 0, z};
    wave["children"].push_back(s);
  }
  Json kept = Json::array({wave});
  for (auto& c : content["children"])
    if (c["name"].get<std::string>().rfind("Wave", 0) != 0) kept.push_back(c);
  content["children"] = kept;

  for (auto& c : child(root(scene, "Levels"), level)["components"])
    if (c["type"] == "soldiers_waves") {
      c["no_of_soldiers"] = soldiers;
      c["soldier_waves"] = {"LevelContent/" + level + "Content/Wave0"};
      c["next_wave"] = {soldiers};
      c["str"] = "Fight.";
    }
  return scene.dump();
}

struct Battle {
  explicit Battle(int soldiers) {
    app.scenes().library().add_inline("Battle", battle_scene(soldiers));
    app.prefs().set(keys::SelectMode, 2);
    app.prefs().set(keys::SelectLevel, kLevel);
    app.start("Battle");
    app.run_for(1);  // the one-word briefing
    if (std::string why = app.press("Canvas/InstructionPanel/OK"); !why.empty()) throw std::runtime_error(why);
    app.run_frames(2);
    auto* player = fw::PlayerController::current();
    player->set_hit_points(1e9f);
    fl::Vec3 at = player->transform().position();
    for (auto& root : app.scenes().roots())
      for (auto* brain : root->get_components_in_children<fw::EnemyBrain>()) brain->alert(at);
    app.run_for(1);
  }
  fl::Application app;
};

void BM_Battle(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  for (auto _ : state) battle.app.run_frame();
  state.counters["soldiers"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Battle)->Arg(26)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
