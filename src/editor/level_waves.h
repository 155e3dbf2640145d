#pragma once
// A mission level's waves as data: the level's soldiers_waves lists its wave objects and, for each,
// the count of soldiers left at or below which the wave comes in; a wave's soldiers are its
// children. Edits go through the document, so they are checked and undone like any other.
#include <string>
#include <vector>

#include "editor/scene_document.h"

namespace fl::editor {

struct Wave {
  std::string path;
  int threshold = 0;  // soldiers left when this wave comes in
  std::vector<std::string> soldiers;
};

// The waves of the level at `level` (an object with soldiers_waves); SceneError when it has none.
std::vector<Wave> level_waves(const SceneDocument& doc, const std::string& level);
// How many soldiers the level counts to kill (its waves' and any a squad brings in).
int soldiers_to_kill(const SceneDocument& doc, const std::string& level);
void set_wave_threshold(SceneDocument& doc, const std::string& level, size_t wave, int threshold);
// Moves a soldier into wave `wave` of the level; returns its new path.
std::string move_to_wave(SceneDocument& doc, const std::string& soldier, const std::string& level, size_t wave);
// A last wave for the level, empty, beside its other waves, coming in two soldiers after the one
// before; returns its path.
std::string add_wave(SceneDocument& doc, const std::string& level);
// The level object that plays a level's content: "LevelContent/Level3Content" is "Levels/Level3".
std::string level_of_content(const std::string& content_path);

}  // namespace fl::editor
