/*
 * Keeps one scene file as JSON in memory and edits it by object path. An edit works on a copy,
 * which is checked by building the scene from it and only then takes the document's place, so one
 * that throws changes nothing. Undo and redo hold whole documents rather than differences.
 * `as_one` puts off the check and folds several edits into one undo step. The file's time is noted
 * at open, reload and save, to tell when something else has written it.
 */
#include "editor/scene_document.h"

#include <cmath>
#include <system_error>
#include <utility>

#include "engine/core/component_type.h"
#include "engine/core/file_replace.h"
#include "engine/data/scene_json.h"
#include "engine/data/scene_library.h"

namespace fl::editor {

namespace {

// Among objects of the same name the first one wins.
Json* child_named(Json& list, std::string_view name) {
  if (!list.is_array()) return nullptr;
  for (auto& o : list)
    if (o.is_object() && o.value("name", "") == name) return &o;
  return nullptr;
}

// Goes down one list of children per name and gives null as soon as a name is missing; an empty
// path finds nothing. The pointer leads into `doc`, so adding to or erasing from a list on the way
// can make it stale.
Json* find_object(Json& doc, std::string_view path) {
  Json* list = &doc["objects"];
  Json* found = nullptr;
  for (auto& name : split_path(path)) {
    if (!list) return nullptr;
    found = child_named(*list, name);
    if (!found) return nullptr;
    list = found->contains("children") ? &(*found)["children"] : nullptr;
  }
  return found;
}

Json& object_at(Json& doc, const std::string& path) {
  Json* o = find_object(doc, path);
  if (!o) throw SceneError("no object \"" + path + "\" in the scene");
  return *o;
}

// The list an object of `parent` goes into ("" for the top of the scene).
Json& children_of(Json& doc, const std::string& parent) {
  if (parent.empty()) return doc["objects"];
  Json& p = object_at(doc, parent);
  // Creates the missing list, so callers can push into the result straight away.
  if (!p.contains("children")) p["children"] = Json::array();
  return p["children"];
}

// Hands the object over in `removed` and returns the list it stood in, so the caller can see
// whether that is now empty.
Json& take_out(Json& doc, const std::string& path, Json& removed) {
  Json& list = children_of(doc, parent_path(path));
  const std::string name = split_path(path).back();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].value("name", "") == name) {
      removed = std::move(list[i]);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return list;
    }
  throw SceneError("no object \"" + path + "\" in the scene");
}

// A name not yet used among `siblings`: "Drum1" becomes "Drum2", "Drum3", ...
std::string free_name(const Json& siblings, const std::string& name) {
  auto used = [&](const std::string& n) {
    for (auto& o : siblings)
      if (o.value("name", "") == n) return true;
    return false;
  };
  if (!used(name)) return name;
  // "Drum12" gives digits = 4, stem "Drum" and n = 12, so the search goes on to "Drum13". A name
  // without digits starts at 1: "Flag" becomes "Flag1". Lower free numbers are not looked for.
  size_t digits = name.find_last_not_of("0123456789") + 1;
  std::string stem = name.substr(0, digits);
  int n = digits < name.size() ? std::stoi(name.substr(digits)) : 1;
  while (used(stem + std::to_string(n))) ++n;
  return stem + std::to_string(n);
}

}  // namespace

// Whole numbers without a point, the rest to four places, so a move does not fill the file with
// float noise.
Json number_json(float v) {
  // Worked in double, because the float 0.1 widened is 0.10000000149 and rounds to a clean 0.1;
  // 2.00001 comes out as the integer 2. The 1e9 limit keeps the cast to an integer in range.
  double r = std::round(static_cast<double>(v) * 10000.0) / 10000.0;
  if (r == std::floor(r) && std::fabs(r) < 1e9) return static_cast<long long>(r);
  return r;
}

Json vector_json(const Vec3& v) { return Json::array({number_json(v.x), number_json(v.y), number_json(v.z)}); }

std::vector<std::string> split_path(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  // "a/b" gives "a" and "b", and "a/" gives "a" and an empty name. An empty path gives no parts.
  while (start <= path.size() && !path.empty()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    parts.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

std::string join_path(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// An object at the top has the parent "", which `children_of` takes as the scene's own list.
std::string parent_path(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

namespace {

Json read_document(const std::filesystem::path& file, const std::string& scene, const std::string& source) {
  const std::optional<std::string> text = read_scene_file(file, source);
  if (!text) throw SceneError("no scene \"" + scene + "\" (" + file.string() + " is missing)");
  return parse_scene_json<Json>(*text, source);
}

std::filesystem::file_time_type written_at(const std::filesystem::path& file) {
  std::error_code ec;
  auto t = std::filesystem::last_write_time(file, ec);
  // The default time stands for "unknown", and `changed_on_disk` relies on that.
  return ec ? std::filesystem::file_time_type{} : t;
}

// Why a save failed, with what to do when the folder is not the player's to write (the installed
// game's scenes).
std::string cannot_write(const std::filesystem::path& file, std::error_code why) {
  std::string message = "cannot write " + file.string() + ": " + why.message();
  if (why == std::errc::permission_denied || why == std::errc::operation_not_permitted ||
      why == std::errc::read_only_file_system)
    message += " (you may not write in " + file.parent_path().string() +
               "; `fireline edit NAME` makes a level of your own in your levels folder)";
  return message;
}

}  // namespace

SceneDocument SceneDocument::open(const SceneLibrary& library, const std::string& scene) {
  const std::string rel = scene + ".json";
  std::filesystem::path file = library.file_of(rel);
  // `source` is the name used in error messages: short for a scene in the library's own folder,
  // the full path elsewhere.
  std::string source = file.parent_path() == library.dir() ? "scenes/" + rel : file.string();
  Json doc = read_document(file, scene, source);
  return SceneDocument(library, std::move(file), std::move(source), std::move(doc));
}

// `saved_` copies the member `doc_`, not the moved-from parameter, so `doc_` has to be declared
// before it. A document that fails the check throws here, and no object comes into being.
SceneDocument::SceneDocument(const SceneLibrary& library, std::filesystem::path file, std::string source, Json doc)
    : library_(library), file_(std::move(file)), source_(std::move(source)), doc_(std::move(doc)), saved_(doc_) {
  validate(doc_);
  disk_time_ = written_at(file_);
}

bool SceneDocument::changed_on_disk() const {
  // A file whose time could not be read at first never counts as changed; one that has since
  // vanished does.
  return disk_time_ != std::filesystem::file_time_type{} && written_at(file_) != disk_time_;
}

void SceneDocument::reload() {
  // Taken before the read: if the file is written again meanwhile, the older time still shows the
  // change later.
  const auto time = written_at(file_);
  Json read = read_document(file_, file_.stem().string(), source_);
  // Nothing is assigned until the new text has passed, so a broken file leaves the document as it
  // was.
  validate(read);
  disk_time_ = time;
  saved_ = read;
  if (read == doc_) return;
  // The replaced document becomes an undo step, so edits lost to a reload can be brought back.
  undo_.push_back(std::exchange(doc_, std::move(read)));
  redo_.clear();
}

const Json* SceneDocument::object(std::string_view path) const { return find_object(const_cast<Json&>(doc_), path); }

// The scene that is built is thrown away; only an exception matters.
void SceneDocument::validate(const Json& doc) const { library_.build_document(nlohmann::json(doc), source_); }

template <typename Edit>
void SceneDocument::apply(Edit&& edit) {
  // The edit gets a copy, so if it or the check throws, the document and both stacks are
  // untouched. Inside `as_one` the check waits for the end of the group.
  Json next = doc_;
  edit(next);
  if (!grouping_) validate(next);
  undo_.push_back(std::exchange(doc_, std::move(next)));
  redo_.clear();
}

// The object's own component is looked at first, and if it lacks the field the answer is null
// without trying the override. A value set only in the template file is not found here.
const Json* SceneDocument::field(const std::string& path, const std::string& component,
                                 const std::string& field) const {
  const Json* o = object(path);
  if (!o) return nullptr;
  if (o->contains("components"))
    for (auto& c : o->at("components"))
      if (c.value("type", "") == component) return c.contains(field) ? &c.at(field) : nullptr;
  const Json* changes =
      o->contains("override") && o->at("override").contains(".") ? &o->at("override").at(".") : nullptr;
  if (!changes || !changes->contains(component) || !changes->at(component).contains(field)) return nullptr;
  return &changes->at(component).at(field);
}

void SceneDocument::set_field(const std::string& path, const std::string& component, const std::string& field,
                              Json value) {
  const ComponentType* type = ComponentType::find(component);
  if (!type) throw SceneError("no component type \"" + component + "\"");
  if (!type->field(field)) throw SceneError(component + " has no field \"" + field + "\"");
  apply([&](Json& doc) {
    Json& o = object_at(doc, path);
    if (o.contains("components"))
      for (auto& c : o["components"])
        if (c.value("type", "") == component) {
          c[field] = std::move(value);
          return;
        }
    // A component that comes from the object's template is changed through its override.
    if (!o.contains("template")) throw SceneError("object \"" + path + "\" has no " + component);
    // Indexing creates the levels that are missing, giving {"override": {".": {component: {field:
    // value}}}}; "." is the same key that `field` reads.
    o["override"]["."][component][field] = std::move(value);
  });
}

void SceneDocument::set_position(const std::string& path, const Vec3& local) {
  apply([&](Json& doc) { object_at(doc, path)["position"] = vector_json(local); });
}
void SceneDocument::set_rotation(const std::string& path, const Vec3& euler_degrees) {
  apply([&](Json& doc) { object_at(doc, path)["rotation"] = vector_json(euler_degrees); });
}
void SceneDocument::set_scale(const std::string& path, const Vec3& scale) {
  apply([&](Json& doc) { object_at(doc, path)["scale"] = vector_json(scale); });
}

std::string SceneDocument::duplicate(const std::string& path) {
  std::string made;
  apply([&](Json& doc) {
    // A full copy, children included, taken before the push, which may move the list's elements.
    // The original is still in the list, so the copy gets a new name.
    Json copy = object_at(doc, path);
    Json& list = children_of(doc, parent_path(path));
    copy["name"] = free_name(list, copy.value("name", ""));
    made = join_path(parent_path(path), copy["name"]);
    list.push_back(std::move(copy));
  });
  return made;
}

std::string SceneDocument::reparent(const std::string& path, const std::string& new_parent) {
  // The slash matters: "Drum1" may go below "Drum10", but not below "Drum1/Part".
  if (new_parent == path || new_parent.starts_with(path + "/"))
    throw SceneError("\"" + path + "\" cannot go below itself");
  std::string moved;
  apply([&](Json& doc) {
    Json o;
    // Taken out before a name is chosen, so a move within the same parent keeps its name and only
    // goes to the end. If the new parent is missing, the throw discards the working copy and the
    // object stays put.
    take_out(doc, path, o);
    Json& list = children_of(doc, new_parent);
    o["name"] = free_name(list, o.value("name", ""));
    moved = join_path(new_parent, o["name"]);
    list.push_back(std::move(o));
  });
  return moved;
}

std::string SceneDocument::add(const std::string& parent, Json object) {
  std::string made;
  apply([&](Json& doc) {
    Json& list = children_of(doc, parent);
    object["name"] = free_name(list, object.value("name", "Object"));
    made = join_path(parent, object["name"]);
    list.push_back(std::move(object));
  });
  return made;
}

void SceneDocument::remove(const std::string& path) {
  apply([&](Json& doc) {
    Json gone;
    Json& list = take_out(doc, path, gone);
    // Drops an emptied "children" list from the parent, but the scene's top list stays even when
    // empty.
    if (list.empty() && !parent_path(path).empty()) object_at(doc, parent_path(path)).erase("children");
  });
}

void SceneDocument::as_one(const std::function<void()>& edits) {
  // A nested call joins the outer group, which does the check and makes the undo step.
  if (grouping_) return edits();
  // Each inner edit pushes an undo step and clears redo, so the state before the group is kept for
  // putting back.
  const Json before = doc_;
  const size_t depth = undo_.size();
  const std::vector<Json> redo = redo_;
  grouping_ = true;
  try {
    edits();
    grouping_ = false;
    // Only the end result is checked, so steps in between may leave the scene invalid.
    validate(doc_);
  } catch (...) {
    grouping_ = false;
    doc_ = before;
    undo_.resize(depth);
    redo_ = redo;
    throw;
  }
  // With 5 steps before and 3 edits inside, the stack goes from 8 back to 5, then to 6 with
  // `before`. Edits that cancel out add no step and give the redo list back.
  undo_.resize(depth);
  if (doc_ != before)
    undo_.push_back(before);
  else
    redo_ = redo;
}

// Only the document in memory changes; `saved_` and the file stay as they are.
void SceneDocument::undo() {
  if (undo_.empty()) return;
  redo_.push_back(std::exchange(doc_, std::move(undo_.back())));
  undo_.pop_back();
}

void SceneDocument::redo() {
  if (redo_.empty()) return;
  undo_.push_back(std::exchange(doc_, std::move(redo_.back())));
  redo_.pop_back();
}

std::string SceneDocument::text() const { return doc_.dump(1) + "\n"; }

void SceneDocument::save() {
  validate(doc_);
  try {
    replace_file(file_, text());
  } catch (const std::filesystem::filesystem_error& e) {
    // Thrown before `saved_` and `disk_time_` are updated, so a failed save is not recorded as
    // done.
    throw SceneError(cannot_write(file_, e.code()));
  }
  // Earlier editors saved through a fixed name beside the scene; one left by a kill goes too.
  std::error_code ec;
  if (auto old_leftover = std::filesystem::path(file_) += ".saving"; std::filesystem::is_regular_file(old_leftover, ec))
    std::filesystem::remove(old_leftover, ec);
  saved_ = doc_;
  // Without the new time, `changed_on_disk` would report this save as a change from outside.
  disk_time_ = written_at(file_);
}

}  // namespace fl::editor
