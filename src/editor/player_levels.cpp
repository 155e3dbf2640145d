/*
 * Turns what the user typed into a scene file, making a new level when a bare name is unknown.
 * Paths must lie directly in one of two folders, while bare names are looked up in the library. A
 * new level is a mission with all but the first child of two root objects cut; the paths of the
 * cut objects are collected first, then references to them are dropped throughout the document.
 */
#include "editor/player_levels.h"

#include <fstream>

#include "engine/data/scene_library.h"

namespace fl::editor {

namespace {

namespace fs = std::filesystem;

// Resolving both paths first keeps ".." and links from passing as inside. Whole path parts are
// compared, so "/a/levels2/x" is not in "/a/levels", and the folder itself does not count.
bool inside(const fs::path& file, const fs::path& folder) {
  const fs::path f = fs::weakly_canonical(file), d = fs::weakly_canonical(folder);
  auto [end, at] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
  return end == d.end() && at != f.end();
}

// Drops what points into the levels that were cut: an element of a list, or the whole field.
void forget_references(Json& value, const std::vector<std::string>& gone) {
  auto refers = [&](const Json& v) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    // The added slash keeps a cut "Levels/Level1" from also matching "Levels/Level10".
    for (auto& g : gone)
      if (s == g || s.starts_with(g + "/")) return true;
    return false;
  };
  if (value.is_array()) {
    Json kept = Json::array();
    for (auto& v : value)
      if (!refers(v)) kept.push_back(v);
    value = std::move(kept);
  }
  if (!value.is_structured()) return;
  if (value.is_object())
    for (auto it = value.begin(); it != value.end();) {
      if (refers(it.value())) {
        it = value.erase(it);
        continue;
      }
      ++it;
    }
  // What was kept is searched in turn, so references nested at any depth are found; plain values
  // return above.
  for (auto& v : value) forget_references(v, gone);
}

void keep_first_child(Json& mission, const std::string& root, std::vector<std::string>& gone) {
  for (auto& o : mission["objects"])
    if (o.value("name", "") == root && o.contains("children") && o["children"].size() > 1) {
      Json& children = o["children"];
      // The paths are noted before the erase, while the names can still be read.
      for (size_t i = 1; i < children.size(); ++i) gone.push_back(join_path(root, children[i].value("name", "")));
      children.erase(children.begin() + 1, children.end());
    }
}

}  // namespace

Json first_level_only(const Json& mission) {
  Json out = mission;
  std::vector<std::string> gone;
  keep_first_child(out, "Levels", gone);
  keep_first_child(out, "LevelContent", gone);
  // Runs after both cuts, so one pass covers references to levels and to their content.
  forget_references(out, gone);
  return out;
}

LevelFile find_or_make_level(const SceneLibrary& library, const fs::path& levels_dir, const std::string& name_or_path) {
  const fs::path given(name_or_path);
  // The slash decides: "my_level.json" is a name, "./my_level" a path.
  const bool is_path = name_or_path.find('/') != std::string::npos;
  std::string name = given.filename().string();
  // Only ".json" is stripped, so "a.b" stays "a.b" and its file is "a.b.json".
  if (given.extension() == ".json") name = given.stem().string();
  if (name.empty() || name == "." || name == "..")
    throw SceneError("\"" + name_or_path + "\" names no scene: give a name (my_level) or a .json file");
  if (is_path) {
    const fs::path file = given.extension() == ".json" ? given : fs::path(name_or_path + ".json");
    for (const fs::path& folder : {library.dir(), levels_dir})
      if (inside(file, folder)) {
        const fs::path rel = fs::relative(fs::weakly_canonical(file), fs::weakly_canonical(folder));
        if (!rel.parent_path().empty())
          throw SceneError(file.string() + ": scenes stand in the folder itself (" + folder.string() + "), not below it");
        if (!fs::exists(file)) throw SceneError("no scene file " + file.string());
        if (folder == levels_dir && fs::exists(library.dir() / (name + ".json")))
          throw SceneError(file.string() + " has the name of a scene the game ships: rename it");
        return {name, file, false};
      }
    throw SceneError(file.string() + " is outside the scenes folder (" + library.dir().string() +
                     ") and your levels folder (" + levels_dir.string() + "): the editor writes only there");
  }
  if (library.exists(name)) return {name, library.file_of(name + ".json"), false};
  const fs::path file = levels_dir / (name + ".json");
  std::error_code ec;
  // An error here is not thrown at once; if the write below fails, its reason goes into the
  // message.
  fs::create_directories(levels_dir, ec);
  // Built before the file is opened, so a mission that cannot be read leaves no empty level
  // behind.
  const Json level = first_level_only(SceneDocument::open(library, kNewLevelMission).json());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << level.dump(1) << "\n";
  // The flush forces buffered text out, so a failed write shows before the level is reported as
  // made.
  if (!out.flush())
    throw SceneError("cannot write the new level " + file.string() + ": " +
                     (ec ? ec.message() : std::string("the levels folder cannot be written")));
  return {name, file, true};
}

}  // namespace fl::editor
