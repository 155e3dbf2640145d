#pragma once
// The editor's model of one scene file: the JSON document as written, edited by object path.
// Every edit is checked by building the whole scene through the same field descriptions that load
// it; a refused edit throws SceneError with the loader's message and leaves the document as it was.
// Saving validates again and writes with the file's own formatting and key order, so a small edit
// is a small diff.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace fl {
class SceneLibrary;
}

namespace fl::editor {

// Keys keep the order they have in the file.
using Json = nlohmann::ordered_json;

class SceneDocument {
 public:
  // scenes/<scene>.json, found through the library's folders; a broken file throws SceneError.
  static SceneDocument open(const SceneLibrary& library, const std::string& scene);
  SceneDocument(const SceneLibrary& library, std::filesystem::path file, std::string source, Json doc);

  const Json& json() const { return doc_; }
  const std::filesystem::path& file() const { return file_; }
  // The object at `path` ("Levels/Level1/Start"); null when there is none.
  const Json* object(std::string_view path) const;

  // A field's value as the file writes it, on the object's own component or in its template's
  // override; null when the file gives none.
  const Json* field(const std::string& path, const std::string& component, const std::string& field) const;
  void set_field(const std::string& path, const std::string& component, const std::string& field, Json value);
  void set_position(const std::string& path, const Vec3& local);
  void set_rotation(const std::string& path, const Vec3& euler_degrees);
  void set_scale(const std::string& path, const Vec3& scale);
  // Each returns the path of the object it made or moved.
  std::string duplicate(const std::string& path);
  std::string reparent(const std::string& path, const std::string& new_parent);  // "" makes it a root
  std::string add(const std::string& parent, Json object);
  void remove(const std::string& path);
  // Makes the edits `edits` does into one: one undo step, checked once at the end, refused whole.
  void as_one(const std::function<void()>& edits);

  bool can_undo() const { return !undo_.empty(); }
  bool can_redo() const { return !redo_.empty(); }
  void undo();
  void redo();
  bool modified() const { return doc_ != saved_; }

  // Validates, then writes the file; a broken scene throws SceneError and the file is untouched.
  void save();
  // Whether the file was written by someone else since it was read or saved here.
  bool changed_on_disk() const;
  // Reads the file again (one undo step back to what was here); a broken file throws SceneError
  // and the document stays as it was.
  void reload();
  // The file's text for the current document.
  std::string text() const;

 private:
  // Applies `edit` to a copy, validates it, and keeps it with an undo step.
  template <typename Edit>
  void apply(Edit&& edit);
  void validate(const Json& doc) const;

  const SceneLibrary& library_;
  std::filesystem::path file_;
  std::string source_;
  Json doc_, saved_;
  std::vector<Json> undo_, redo_;
  bool grouping_ = false;  // inside as_one: edits are checked when it ends
  std::filesystem::file_time_type disk_time_{};  // of the file as read or saved here
};

// Object paths split into names; "" is the top of the scene.
std::vector<std::string> split_path(std::string_view path);
std::string join_path(const std::string& parent, const std::string& name);
std::string parent_path(const std::string& path);
// Numbers as a person would write them: whole ones without a point, the rest to four places.
Json number_json(float v);
Json vector_json(const Vec3& v);

}  // namespace fl::editor
