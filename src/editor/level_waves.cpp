#include "editor/level_waves.h"

#include "engine/data/scene_library.h"

namespace fl::editor {

namespace {

const Json& waves_component(const SceneDocument& doc, const std::string& level) {
  if (const Json* o = doc.object(level); o && o->contains("components"))
    for (auto& c : o->at("components"))
      if (c.value("type", "") == "soldiers_waves") return c;
  throw SceneError("\"" + level + "\" is not a level with soldiers_waves");
}

}  // namespace

std::vector<Wave> level_waves(const SceneDocument& doc, const std::string& level) {
  const Json& c = waves_component(doc, level);
  const Json paths = c.value("soldier_waves", Json::array());
  const Json thresholds = c.value("next_wave", Json::array());
  std::vector<Wave> waves;
  for (size_t i = 0; i < paths.size(); ++i) {
    Wave w{paths[i].get<std::string>(), i < thresholds.size() ? thresholds[i].get<int>() : 0, {}};
    if (const Json* o = doc.object(w.path); o && o->contains("children"))
      for (auto& s : o->at("children")) w.soldiers.push_back(join_path(w.path, s.value("name", "")));
    waves.push_back(std::move(w));
  }
  return waves;
}

void set_wave_threshold(SceneDocument& doc, const std::string& level, size_t wave, int threshold) {
  Json thresholds = waves_component(doc, level).value("next_wave", Json::array());
  if (wave >= thresholds.size()) throw SceneError("\"" + level + "\" has no wave " + std::to_string(wave));
  thresholds[wave] = threshold;
  doc.set_field(level, "soldiers_waves", "next_wave", std::move(thresholds));
}

std::string move_to_wave(SceneDocument& doc, const std::string& soldier, const std::string& level, size_t wave) {
  auto waves = level_waves(doc, level);
  if (wave >= waves.size()) throw SceneError("\"" + level + "\" has no wave " + std::to_string(wave));
  return doc.reparent(soldier, waves[wave].path);
}

}  // namespace fl::editor
