#include "editor/object_templates.h"

#include <fstream>

#include "engine/data/scene_library.h"

namespace fl::editor {

const std::vector<ObjectTemplate>& object_templates() {
  static const std::vector<ObjectTemplate> templates = {
      {"soldier", "templates/mission_soldier.json", "Soldier1"},
      {"drum", "templates/pieces/drum.json", "Drum1"},
      {"bomb spot", "templates/pieces/bomb_zone.json", "BombZone"},
      {"hostage zone", "templates/pieces/hostage_zone.json", "HostageZone"},
      {"enter zone", "templates/pieces/enter_zone.json", "EnterZone"},
      {"way point", "", "P0"},
      {"crate", "templates/pieces/crate.json", "Crate1"},
      {"sandbags", "templates/pieces/sandbags.json", "Sandbags1"},
      {"tree", "templates/pieces/tree.json", "Tree1"},
      {"rock", "templates/pieces/rock.json", "Rock1"},
      {"generator", "templates/pieces/generator.json", "Generator1"},
      {"radio", "templates/pieces/radio.json", "Radio1"},
      {"flag", "templates/pieces/flag.json", "Flag1"},
      {"forklift", "templates/pieces/forklift.json", "Forklift1"},
  };
  return templates;
}

const ObjectTemplate* find_object_template(const std::string& label) {
  for (auto& t : object_templates())
    if (t.label == label) return &t;
  return nullptr;
}

Json place(const ObjectTemplate& piece, const SceneLibrary& library, float x, float z) {
  Json object = {{"name", piece.name}};
  float height = 0;
  if (!piece.file.empty()) {
    std::ifstream in(library.file_of(piece.file));
    const Json stamped = Json::parse(in, nullptr, false);
    if (!in || stamped.is_discarded() || !stamped.is_object())
      throw SceneError("template \"" + piece.file + "\" is missing or not valid JSON");
    object["template"] = piece.file;
    const Json at = stamped.value("position", Json::array({0, 0, 0}));
    if (at.is_array() && at.size() == 3 && at[1].is_number()) height = at[1].get<float>();
  }
  object["position"] = vector_json({x, height, z});
  return object;
}

}  // namespace fl::editor
