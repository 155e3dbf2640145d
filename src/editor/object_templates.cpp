#include "editor/object_templates.h"

namespace fl::editor {

namespace {

Json trigger_zone(const char* name, const char* component, int height) {
  return Json::parse(R"({"name": ")" + std::string(name) + R"(", "scale": [4, )" + std::to_string(height) +
                     R"(, 4], "components": [{"type": "BoxCollider", "is_trigger": true, "size": [1, 1, 1]}, {"type": ")" +
                     component + R"("}]})");
}

std::vector<ObjectTemplate> make_templates() {
  return {
      {"soldier", Json::parse(R"({"name": "Soldier1", "template": "templates/mission_soldier.json"})")},
      {"drum", Json::parse(R"({"name": "Drum1", "scale": [1, 1.2, 1], "components": [
          {"type": "MeshRenderer", "mesh": "cylinder", "color": [0.7, 0.16, 0.1]},
          {"type": "MeshCollider"},
          {"type": "AudioSource", "clip": "explosion", "min_distance": 5, "max_distance": 400},
          {"type": "ExplosiveObject", "blastMask": [0, 11, 13]}]})")},
      {"bomb spot", trigger_zone("BombZone", "diffuse_bomb", 2)},
      {"hostage zone", trigger_zone("HostageZone", "hostage_save", 3)},
      {"enter zone", trigger_zone("EnterZone", "soldier_enter", 3)},
      {"way point", Json::parse(R"({"name": "P0"})")},
      {"crate", Json::parse(R"({"name": "Crate1", "scale": [1.2, 1.2, 1.2], "components": [
          {"type": "MeshRenderer", "mesh": "box", "color": [0.55, 0.4, 0.22]},
          {"type": "BoxCollider", "size": [1, 1, 1]}]})")},
      {"sandbags", Json::parse(R"({"name": "Sandbags1", "scale": [3, 1, 1], "components": [
          {"type": "MeshRenderer", "mesh": "box", "color": [0.62, 0.56, 0.4]},
          {"type": "BoxCollider", "size": [1, 1, 1]}]})")},
  };
}

}  // namespace

const std::vector<ObjectTemplate>& object_templates() {
  static const std::vector<ObjectTemplate> templates = make_templates();
  return templates;
}

const ObjectTemplate* find_object_template(const std::string& label) {
  for (auto& t : object_templates())
    if (t.label == label) return &t;
  return nullptr;
}

}  // namespace fl::editor
