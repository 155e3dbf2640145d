#pragma once
// Scene files: scenes/<name>.json holds a tree of objects with their components and fields.
// Building is all or nothing: a broken file throws SceneError naming the file, the object path,
// the field and what was expected, and nothing of it reaches the running world.
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace fl {

class SceneObject;

struct SceneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SceneLibrary {
 public:
  explicit SceneLibrary(std::filesystem::path scenes_dir);

  // The objects of scene `name`, built but not yet live. Inline scenes (added by tests) come first.
  std::vector<std::shared_ptr<SceneObject>> build(std::string_view name) const;
  // The objects of the scene file `file`, wherever it is (its templates come from the folders).
  std::vector<std::shared_ptr<SceneObject>> build_file(const std::filesystem::path& file) const;
  // One object from a template file (path relative to the scenes folder).
  std::shared_ptr<SceneObject> build_template(const std::string& template_path) const;
  bool exists(std::string_view name) const;
  // Scene names shipped in the folder, sorted.
  std::vector<std::string> scene_names() const;
  // Registers a scene given as JSON text, under `name` (tests and fixtures).
  void add_inline(std::string name, std::string json_text);
  // Another folder of scene files and templates, searched after the shipped one (the scenes that
  // only tests play, in tests/scenes).
  void add_folder(std::filesystem::path dir);

  const std::filesystem::path& dir() const { return folders_.front(); }
  // `rel` (a scene file or template) in the first folder that holds it, shipped first; in the
  // shipped folder when none does.
  std::filesystem::path file_of(const std::filesystem::path& rel) const;
  // The objects of a scene document already read (an editor's unsaved scene); `source` names it
  // in messages.
  std::vector<std::shared_ptr<SceneObject>> build_document(const nlohmann::json& doc, const std::string& source) const;

 private:
  std::vector<std::shared_ptr<SceneObject>> build_checked(const nlohmann::json& doc, const std::string& source) const;

  std::vector<std::filesystem::path> folders_;
  std::map<std::string, std::string, std::less<>> inline_;
};

}  // namespace fl
