#pragma once
// Levels of the player's own, in the levels folder of the data folder
// ($XDG_DATA_HOME/fireline/levels): what `fireline edit NAME|PATH` opens, and a new level made
// from the village mission's first level. The shipped scenes folder and the levels folder are the
// only places the editor writes.
#include <filesystem>
#include <string>

#include "editor/scene_document.h"

namespace fl {
class SceneLibrary;
}

namespace fl::editor {

// The mission a new level is made from, and the level of it that is kept.
inline constexpr const char* kNewLevelMission = "Mode1";

struct LevelFile {
  std::string scene;           // its name, as the library finds it
  std::filesystem::path file;  // where it is written
  bool made = false;           // a new level, written just now from the template
};

// `name_or_path` as `fireline edit` takes it: the name of a shipped scene or of a level in
// `levels_dir` (a name given with `.json` is the same name), or the path of a file inside either
// folder. A name that is neither becomes a new level in `levels_dir`. Throws SceneError for a path
// outside both folders, a name that is not a plain file name, or a new level that cannot be written.
LevelFile find_or_make_level(const SceneLibrary& library, const std::filesystem::path& levels_dir,
                             const std::string& name_or_path);

// A mission scene cut down to its first level: the other levels, their content and every
// reference to them gone.
Json first_level_only(const Json& mission);

}  // namespace fl::editor
