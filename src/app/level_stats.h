#pragma once
// `fireline levelstats SCENE [--level N]`: the figures of a mission map (fw::survey_level) from
// its built world and navigation mesh. Without a level, the map alone, around the posts of every
// level's soldiers; with one, the map with that level's layout and content.
#include <ostream>
#include <string>

namespace fl {

// Prints the figures; 0 when measured, 1 (with the reason on `err`) when the scene is no mission
// scene, has no such level, or its navigation mesh cannot be built.
int run_levelstats(const std::string& scene, int level, std::ostream& out, std::ostream& err);

}  // namespace fl
