#pragma once
// How well the playtest player plays: the limits of a person at the mouse and the habits of a
// first-time or a practised player.
#include <optional>
#include <string_view>
#include <vector>

namespace fl::playtest {

struct Skill {
  std::string_view name;
  float reaction;          // seconds from a soldier coming into sight to the first turn towards him
  float turn_rate;         // degrees per second the view turns at most
  float aim_error;         // degrees off the mark, drawn anew for every shot
  float fire_cone;         // fires once the view is this close to where it means to aim
  float minimap_every;     // seconds between looks at the minimap
  float health_box_below;  // hit points under which it spends a health box
  float cover_below;       // hit points under which it breaks off to cover
  float memory;            // seconds a soldier seen or heard stays in mind
  float hearing_error;     // degrees a sound's direction is misjudged by
  bool strafes;            // fights on the move instead of standing
  bool aims_down_sights;   // holds the right button at range, and aims a little better for it
  bool reloads_early;      // tops the clip up when it is half empty and the coast is clear
  float head_within;       // metres within which it aims at the head (0: always the chest)
};

const std::vector<Skill>& skills();
std::optional<Skill> skill_named(std::string_view name);

}  // namespace fl::playtest
