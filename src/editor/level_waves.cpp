/*
 * Turns the two parallel lists in a level's soldiers_waves component, wave paths and thresholds,
 * into Wave records, and writes changes back. Reads return copies taken from the document. Edits
 * build a complete new list and hand it to SceneDocument, so its validation and undo apply. A
 * wave's index is its position in soldier_waves, and the same index finds its threshold in
 * next_wave.
 */
#include "editor/level_waves.h"

#include <algorithm>

#include "engine/data/scene_library.h"

namespace fl::editor {

namespace {

// The result refers into the document, so it must not be kept across an edit.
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
    // A wave with no matching threshold reads as 0.
    Wave w{paths[i].get<std::string>(), i < thresholds.size() ? thresholds[i].get<int>() : 0, {}};
    // A listed path with no object still yields a wave, with no soldiers, so later indexes keep
    // matching the list.
    if (const Json* o = doc.object(w.path); o && o->contains("children"))
      for (auto& s : o->at("children")) w.soldiers.push_back(join_path(w.path, s.value("name", "")));
    waves.push_back(std::move(w));
  }
  return waves;
}

int soldiers_to_kill(const SceneDocument& doc, const std::string& level) {
  return waves_component(doc, level).value("no_of_soldiers", 0);
}

void set_wave_threshold(SceneDocument& doc, const std::string& level, size_t wave, int threshold) {
  // value() returns a copy; nothing changes in the document until set_field below.
  Json thresholds = waves_component(doc, level).value("next_wave", Json::array());
  if (wave >= thresholds.size()) throw SceneError("\"" + level + "\" has no wave " + std::to_string(wave));
  thresholds[wave] = threshold;
  doc.set_field(level, "soldiers_waves", "next_wave", std::move(thresholds));
}

// The soldier may be renamed if the wave already has one of that name, so callers should go on
// with the returned path.
std::string move_to_wave(SceneDocument& doc, const std::string& soldier, const std::string& level, size_t wave) {
  auto waves = level_waves(doc, level);
  if (wave >= waves.size()) throw SceneError("\"" + level + "\" has no wave " + std::to_string(wave));
  return doc.reparent(soldier, waves[wave].path);
}

std::string add_wave(SceneDocument& doc, const std::string& level) {
  const auto waves = level_waves(doc, level);
  if (waves.empty()) throw SceneError("\"" + level + "\" has no wave to add one beside");
  std::string made;
  // Grouped because the new object and the two lists belong together: one undo removes all three
  // changes, and a refusal leaves none.
  doc.as_one([&] {
    made = doc.add(parent_path(waves.back().path),
                   Json{{"name", "Wave" + std::to_string(waves.size())}, {"active", false}});
    Json paths = Json::array(), thresholds = Json::array();
    for (auto& w : waves) {
      paths.push_back(w.path);
      thresholds.push_back(w.threshold);
    }
    // `made` is used rather than the requested name, since add picks another number when "Wave3",
    // say, is taken.
    paths.push_back(made);
    // After a last threshold of 6 the new wave gets 4; after 1 it gets 0, never a negative count.
    thresholds.push_back(std::max(0, waves.back().threshold - 2));
    doc.set_field(level, "soldiers_waves", "soldier_waves", std::move(paths));
    doc.set_field(level, "soldiers_waves", "next_wave", std::move(thresholds));
  });
  return made;
}

std::string level_of_content(const std::string& content_path) {
  // With no slash, rfind gives npos and adding 1 wraps to 0, so the whole string is kept.
  std::string name = content_path.substr(content_path.rfind('/') + 1);
  if (name.ends_with("Content")) name.resize(name.size() - 7);
  return "Levels/" + name;
}

}  // namespace fl::editor
