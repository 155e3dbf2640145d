#include "app/playtest/skill.h"

#include <algorithm>

namespace fl::playtest {

const std::vector<Skill>& skills() {
  // A first-time player reacts slowly, aims wide at the middle of the body, stands still to shoot
  // and forgets the minimap; a practised one reacts in a quarter of a second, goes for the head
  // at close range, moves while he fights and keeps his clip full.
  static const std::vector<Skill> all = {
      {"novice", 0.4f, 200, 1.6f, 1.0f, 12, 30, 35, 8, 20, false, false, false, 0},
      {"regular", 0.25f, 320, 0.8f, 0.6f, 4, 45, 50, 15, 10, true, true, true, 20},
  };
  return all;
}

std::optional<Skill> skill_named(std::string_view name) {
  auto& all = skills();
  auto it = std::find_if(all.begin(), all.end(), [&](const Skill& s) { return s.name == name; });
  if (it == all.end()) return std::nullopt;
  return *it;
}

}  // namespace fl::playtest
