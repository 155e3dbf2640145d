#pragma once
// The framework's shooting range: the player from the template on a floor, facing a soldier 10 m
// ahead whose brain is off.
namespace fw::testing {

inline constexpr const char* kRangeScene = R"({"objects": [
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [100, 1, 100], "center": [0, -0.5, 0]}]},
  {"name": "Player", "template": "templates/player.json"},
  {"name": "Soldier", "template": "templates/soldier.json", "position": [0, 0, 10], "rotation": [0, 180, 0],
   "override": {".": {"EnemyBrain": {"sight_range": 0}}}}
]})";

}  // namespace fw::testing
