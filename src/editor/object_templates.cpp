#include "editor/object_templates.h"

namespace fl::editor {

namespace {

// A trigger zone on the ground: its box, the component that reacts to the player, a flat pad to
// see it by in `colour`, what stands in it, and its mark on the minimap.
Json zone(const std::string& name, const std::string& component, double width, double height, Json colour,
          Json inside) {
  Json o;
  o["name"] = name;
  o["position"] = Json::array({0, height / 2, 0});
  o["scale"] = Json::array({width, height, width});
  o["components"] = Json::parse(R"([{"type": "BoxCollider", "is_trigger": true, "size": [1, 1, 1]}, {"type": ")" +
                                component + R"("}])");
  Json pad = Json::parse(
      R"({"name": "Pad", "position": [0, -0.49, 0], "scale": [1, 0.01, 1], "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]})");
  pad["components"][0]["color"] = colour;
  Json marker = Json::parse(R"({"name": "Marker", "components": [{"type": "MapMarker"}]})");
  colour.push_back(1);
  marker["components"][0]["color"] = colour;
  o["children"] = Json::array({pad, std::move(inside), marker});
  return o;
}

// A prop of the map: a box collider of its size standing on the ground, with its model inside.
Json prop(const std::string& name, const std::string& model, double width, double height, double depth) {
  Json o = Json::parse(R"({"name": ")" + name + R"(", "position": [0, 0, 0], "components": [{"type": "BoxCollider"}],
      "children": [{"name": "Model", "components": [{"type": "MeshRenderer", "model": ")" +
                       model + R"(", "color": [1, 1, 1, 1]}]}]})");
  o["position"][1] = height / 2;
  o["components"][0]["size"] = Json::array({width, height, depth});
  o["children"][0]["position"] = Json::array({0, -height / 2, 0});
  return o;
}

std::vector<ObjectTemplate> make_templates() {
  return {
      {"soldier", Json::parse(R"({"name": "Soldier1", "template": "templates/mission_soldier.json"})")},
      {"drum",
       Json::parse(R"({"name": "Drum1", "position": [0, 0.6, 0], "scale": [1, 1.2, 1], "layer": 0, "components": [
          {"type": "MeshRenderer", "mesh": "cylinder", "material": "drum_red", "color": [1, 1, 1, 1]},
          {"type": "MeshCollider"},
          {"type": "AudioSource", "clip": "explosion", "min_distance": 5, "max_distance": 400},
          {"type": "ExplosiveObject", "blastMask": [0, 11, 13]}],
          "children": [{"name": "Marker", "components": [{"type": "MapMarker", "color": [1, 0.55, 0.1, 1]}]}]})")},
      {"bomb spot",
       zone(
           "BombZone", "diffuse_bomb", 4, 2, {0.9, 0.2, 0.15},
           Json::parse(
               R"({"name": "Bomb", "position": [0, -0.5, 0], "scale": [0.25, 0.5, 0.25], "components": [{"type": "MeshRenderer", "model": "bomb", "color": [1, 1, 1, 1]}]})"))},
      {"hostage zone",
       zone(
           "HostageZone", "hostage_save", 3, 3, {0.25, 0.55, 0.95},
           Json::parse(
               R"({"name": "Hostage", "position": [0, -0.5, 0], "scale": [0.3333, 0.3333, 0.3333], "components": [{"type": "MeshRenderer", "model": "people/hostage", "color": [1, 1, 1, 1]}, {"type": "ClipPlayer", "clip": "idle"}]})"))},
      {"enter zone",
       zone(
           "SupplyTent", "soldier_enter", 6, 3, {0.9, 0.3, 0.25},
           Json::parse(
               R"({"name": "Tent", "position": [0, -0.5, 0], "scale": [0.1667, 0.3333, 0.1667], "components": [{"type": "MeshRenderer", "model": "tent", "color": [1, 1, 1, 1]}]})"))},
      {"way point", Json::parse(R"({"name": "P0"})")},
      {"crate", prop("Crate1", "crate", 1.2, 1.2, 1.2)},
      {"sandbags", prop("Sandbags1", "sandbags", 3, 1, 0.9)},
      {"tree", prop("tree_olive1", "tree_olive", 0.5, 3, 0.5)},
      {"rock", prop("rock_large1", "rock_large", 2.6, 3, 2.6)},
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
