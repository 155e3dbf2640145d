/*
 * Holds the fixed list of pieces and turns a chosen one into the JSON of a new scene object. That
 * object names its template file and does not copy the content. The file is read here only to
 * prove that it is there and parses, and to take its height; putting the result into a document is
 * left to the caller.
 */
#include "editor/object_templates.h"

#include <cmath>
#include <limits>

#include "engine/data/scene_json.h"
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

// The match is exact, case included. The pointer stays good because the static list is never
// changed.
const ObjectTemplate* find_object_template(const std::string& label) {
  for (auto& t : object_templates())
    if (t.label == label) return &t;
  return nullptr;
}

Json place(const ObjectTemplate& piece, const SceneLibrary& library, float x, float z) {
  Json object = {{"name", piece.name}};
  float height = 0;
  // A piece without a file skips all reading: the way point at x 3, z 5 becomes {"name": "P0",
  // "position": [3, 0, 5]}.
  if (!piece.file.empty()) {
    const std::string source = "template \"" + piece.file + "\"";
    const std::optional<std::string> text = read_scene_file(library.file_of(piece.file), source);
    if (!text) throw SceneError(source + " is missing");
    const Json stamped = parse_scene_json<Json>(*text, source);
    if (!stamped.is_object()) throw SceneError(source + ": expected an object description");
    object["template"] = piece.file;
    // Only the height is taken from the template; its x and z give way to the caller's. A missing
    // or malformed position leaves the height at 0.
    const Json at = stamped.value("position", Json::array({0, 0, 0}));
    // A height beyond a float's range is left for the scene check to refuse.
    if (at.is_array() && at.size() == 3 && at[1].is_number() &&
        std::fabs(at[1].get<double>()) <= std::numeric_limits<float>::max())
      height = static_cast<float>(at[1].get<double>());
  }
  object["position"] = vector_json({x, height, z});
  return object;
}

}  // namespace fl::editor
