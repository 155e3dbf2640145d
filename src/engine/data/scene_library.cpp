/*
 * Builds trees of scene objects from JSON documents, either whole scenes or single templates. A
 * document is found by name, path or inline text, parsed, and handed to a Builder, which creates
 * objects recursively and stamps templates out in place. References between objects are only
 * collected on the way; they are bound once the whole tree stands, and the components are checked
 * after that. A Builder lives for one build, while parsed files are shared by the whole process
 * behind a mutex.
 */
#include "engine/data/scene_library.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/component_hooks.h"
#include "engine/core/component_type.h"
#include "engine/core/engine_internal.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_json.h"

namespace fl {

namespace {

using Json = nlohmann::json;

// Eight templates may wrap one another and the ninth is refused. Children inherit the count, so a
// template that includes itself through a child ends here too.
constexpr int kMaxTemplateDepth = 8;
// Objects within objects, templates' included: far beyond any level, well within the stack.
constexpr int kMaxObjectNesting = 512;

// self is borrowed: the tree under construction owns the object, and the callers still hold the
// roots while resolve runs.
struct PendingRef {
  SceneObject* self;
  std::string path;
  std::function<void(SceneObject&)> bind;
  std::string where;  // object path, component and field, for messages
};

// Builds one document's objects; collects references and resolves them at the end.
class Builder : public LoadContext {
 public:
  Builder(const SceneLibrary& library, std::string source) : library_(library), source_(std::move(source)) {}

  // `depth` counts the templates around the object, `nesting` the objects.
  std::shared_ptr<SceneObject> build_object(const Json& j, const std::string& parent_path, int depth, int nesting = 0);
  void resolve(const std::vector<std::shared_ptr<SceneObject>>& roots);

  SceneObject& self() override { return *self_; }
  // Copies self_ and where_ as they are now, because set_fields overwrites both for the next
  // field, long before the reference is bound.
  void defer(std::string path, std::function<void(SceneObject&)> bind) override {
    pending_.push_back({self_, std::move(path), std::move(bind), where_});
  }

 private:
  [[noreturn]] void fail(const std::string& object_path, const std::string& what) const {
    throw SceneError(source_ + ": object \"" + object_path + "\": " + what);
  }
  // A template file, read and parsed once per build however many objects stamp it out.
  const Json& read_template(const std::string& rel, const std::string& object_path);
  void apply_common(SceneObject& o, const Json& j, const std::string& path);
  void add_components(SceneObject& o, const Json& list, const std::string& path);
  void set_fields(SceneObject& o, Component& c, const Json& fields, const std::string& path);

  const SceneLibrary& library_;
  std::string source_;
  // Set by set_fields ahead of each field load; null before the first one, so self() is for field
  // loaders only.
  SceneObject* self_ = nullptr;
  std::string where_;
  std::vector<PendingRef> pending_;
  // Sharing ownership keeps the references handed out by read_template valid for the whole build,
  // even if another build replaces the entry in the process-wide cache meanwhile.
  std::map<std::string, std::shared_ptr<const Json>, std::less<>> templates_;
};

// Scenes and templates are loaded again and again (each level of a mission, every retry, every
// soldier): a file's text is read each time, but parsed again only when it changed.
std::shared_ptr<const Json> parsed(const std::filesystem::path& file, const std::string& text, const std::string& source) {
  // Size and hash together stand for the text, which is not kept; a file counts as unchanged when
  // both match.
  struct Parsed {
    std::size_t size, hash;
    std::shared_ptr<const Json> doc;
  };
  static std::map<std::filesystem::path, Parsed> cache;
  static std::mutex guard;
  const std::size_t hash = std::hash<std::string>{}(text);
  {
    std::lock_guard lock(guard);
    if (auto it = cache.find(file); it != cache.end() && it->second.size == text.size() && it->second.hash == hash)
      return it->second.doc;
  }
  // Parsed outside the lock so that a long document does not hold up other threads. Two threads
  // may parse the same file at once; the later one replaces the entry and the earlier document
  // lives on with its holders. A parse that throws leaves the cache as it was.
  auto doc = std::make_shared<const Json>(parse_scene_json<Json>(text, source));
  std::lock_guard lock(guard);
  cache[file] = {text.size(), hash, doc};
  return doc;
}

// A key missing here makes build_object refuse the document. A new one has to be added here,
// handled in build_object or apply_common, and named in the error text.
const char* const kObjectKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                   "scale", "components", "children", "template", "override"};

// Scene names and template paths come from scene files and scripts: they must stay inside the
// scenes folder.
bool is_plain_scene_name(std::string_view name) {
  // One file name without any folder part: "level1" passes, "a/level1" and ".." do not. A zero
  // byte is refused because system calls would end the name there.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool is_inside_path(const std::string& rel) {
  if (rel.empty() || rel.find('\0') != std::string::npos) return false;
  const std::filesystem::path p(rel);
  if (p.is_absolute() || p.has_root_path()) return false;
  // Compares whole path parts, so "a/../b" is refused although it would stay inside, while a
  // folder called "..b" passes.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

// Looks in this build's own map first, then checks the path before touching the disk. The
// reference returned stays valid as long as the Builder.
const Json& Builder::read_template(const std::string& rel, const std::string& object_path) {
  if (auto it = templates_.find(rel); it != templates_.end()) return *it->second;
  if (!is_inside_path(rel))
    fail(object_path, "template \"" + rel + "\" is not a path inside the scenes folder (relative, without \"..\")");
  const std::filesystem::path file = library_.file_of(rel);
  const std::string source = "template \"" + rel + "\"";
  std::optional<std::string> text = read_scene_file(file, source);
  if (!text) fail(object_path, source + " is missing");
  try {
    return *templates_.emplace(rel, parsed(file, *text, source)).first->second;
  } catch (const SceneError& e) {
    // Thrown again through fail so that the message also names the object that asked for the
    // template.
    fail(object_path, e.what());
  }
}

// The order is what makes overriding work: the template is built first, then this object's own
// keys are laid over it, its components added, the overrides applied, and its own children
// attached last.
std::shared_ptr<SceneObject> Builder::build_object(const Json& j, const std::string& parent_path, int depth,
                                                   int nesting) {
  if (!j.is_object()) throw SceneError(source_ + ": under \"" + parent_path + "\": expected an object description");
  // Checked before descending, since each level is a recursive call. The path is cut to 200
  // characters because it grows with every level.
  if (nesting >= kMaxObjectNesting)
    throw SceneError(source_ + ": under \"" + parent_path.substr(0, 200) + "...\": objects nest more than " +
                     std::to_string(kMaxObjectNesting) + " deep");
  std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
  std::string path = parent_path.empty() ? name : parent_path + "/" + name;
  for (auto& [key, value] : j.items())
    if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
      fail(path, "unknown key \"" + key + "\" (expected one of name, tag, layer, active, position, rotation, scale, "
                 "components, children, template, override)");

  std::shared_ptr<SceneObject> o;
  if (j.contains("template")) {
    if (!j["template"].is_string()) fail(path, "field \"template\": expected a template path");
    if (depth >= kMaxTemplateDepth) fail(path, "templates nest too deeply (a template that includes itself?)");
    const Json& t = read_template(j["template"].get<std::string>(), path);
    // The template's root takes this object's place rather than becoming a child of it, so
    // parent_path and nesting stay the same and only depth grows.
    o = build_object(t, parent_path, depth + 1, nesting);
  } else {
    if (name.empty()) fail(path, "field \"name\": expected a non-empty text");
    o = std::make_shared<SceneObject>(name);
  }
  // The placing object's name wins over the template's. The path is then made anew: under "Level",
  // an unnamed object with a template named "Soldier" goes from "Level/" to "Level/Soldier".
  if (!name.empty()) o->name = name;
  path = parent_path.empty() ? o->name : parent_path + "/" + o->name;
  apply_common(*o, j, path);
  if (j.contains("components")) add_components(*o, j["components"], path);
  // Runs before this object's own children are attached, so override paths reach only what the
  // template brought. An empty path or "." means the object itself, including the components just
  // added to it.
  if (j.contains("override")) {
    if (!j["override"].is_object()) fail(path, "field \"override\": expected {\"child/path\": {\"Component\": {fields}}}");
    for (auto& [child_path, by_type] : j["override"].items()) {
      SceneObject* target = child_path.empty() || child_path == "." ? o.get() : o->find_child(child_path);
      if (!target) fail(path, "override: no child \"" + child_path + "\" in the template");
      if (!by_type.is_object()) fail(path, "override \"" + child_path + "\": expected {\"Component\": {fields}}");
      std::string target_path = target == o.get() ? path : path + "/" + child_path;
      for (auto& [type_name, fields] : by_type.items()) {
        Component* c = nullptr;
        // There is no early exit: with several components of one type, the last in the object's
        // list gets the fields.
        for (auto& comp : target->components())
          if (comp->type().name() == type_name) c = comp.get();
        if (!c) fail(target_path, "override: the object has no component " + type_name);
        set_fields(*target, *c, fields, target_path);
      }
    }
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) fail(path, "field \"children\": expected a list of objects");
    for (auto& child : j["children"]) o->attach_child(build_object(child, path, depth, nesting + 1), engine_key());
  }
  return o;
}

// Writes only what the document mentions, so values that came from a template survive where the
// placing object is silent.
void Builder::apply_common(SceneObject& o, const Json& j, const std::string& path) {
  auto vec3 = [&](const char* key, Vec3& out) {
    if (!j.contains(key)) return;
    auto& v = j[key];
    try {
      // The empty text is never shown; the throw only leads a wrong shape to the same message as a
      // wrong number.
      if (!v.is_array() || v.size() != 3) throw FieldError("");
      out = {FieldValue(v[0]).as_float(), FieldValue(v[1]).as_float(), FieldValue(v[2]).as_float()};
    } catch (const FieldError&) {
      fail(path, std::string("field \"") + key + "\": expected a vector [x, y, z] of numbers within a float's range");
    }
  };
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) fail(path, "field \"tag\": expected a text");
    o.tag = j["tag"].get<std::string>();
  }
  if (j.contains("layer")) {
    auto& l = j["layer"];
    if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 31)
      fail(path, "field \"layer\": expected an integer from 0 to 31");
    o.layer = l.get<int>();
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) fail(path, "field \"active\": expected true or false");
    o.set_active(j["active"].get<bool>());
  }
  vec3("position", o.transform.local_position);
  Vec3 euler = o.transform.local_rotation.euler_degrees();
  // Without the key the quaternion is left alone, which spares a template's rotation a lossy trip
  // through Euler angles.
  if (j.contains("rotation")) {
    vec3("rotation", euler);
    o.transform.local_rotation = Quat::from_euler_degrees(euler);
  }
  vec3("scale", o.transform.local_scale);
}

// Adds to whatever components the template already brought; changing one of those is the job of
// "override".
void Builder::add_components(SceneObject& o, const Json& list, const std::string& path) {
  if (!list.is_array()) fail(path, "field \"components\": expected a list of components");
  for (auto& cj : list) {
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
      fail(path, "a component: expected an object with \"type\"");
    std::string type_name = cj["type"].get<std::string>();
    const ComponentType* type = ComponentType::find(type_name);
    if (!type) fail(path, "unknown component \"" + type_name + "\"");
    Component& c = o.add_component(*type);
    set_fields(o, c, cj, path);
  }
}

// Serves both fresh components and overrides, so both accept the same fields and report errors
// alike. Fields not mentioned keep their present value.
void Builder::set_fields(SceneObject& o, Component& c, const Json& fields, const std::string& path) {
  if (!fields.is_object()) fail(path, "component " + c.type().name() + ": expected an object of fields");
  for (auto& [key, value] : fields.items()) {
    // The whole component entry is passed in, and its "type" has already been used to pick the
    // class.
    if (key == "type") continue;
    if (key == "enabled") {
      if (!value.is_boolean()) fail(path, "component " + c.type().name() + ": field \"enabled\": expected true or false");
      ComponentHooks::set_enabled_flag(c, value.get<bool>());
      continue;
    }
    const FieldInfo* f = c.type().field(key);
    if (!f) fail(path, "component " + c.type().name() + ": unknown field \"" + key + "\"");
    // Both must be set before load, which receives this Builder as its context and may call self()
    // or defer().
    self_ = &o;
    where_ = "object \"" + path + "\": component " + c.type().name() + ": field \"" + key + "\"";
    try {
      f->load(&c, FieldValue(value), *this);
    } catch (const FieldError& e) {
      throw SceneError(source_ + ": " + where_ + ": expected " + e.expected);
    }
  }
}

// "." is self, "./Gun" a child of self, and "../" its parent. "../../Door/Lock" climbs twice and
// then looks for "Door/Lock" under the grandparent. Anything else starts at a root's name. Returns
// null when nothing matches.
SceneObject* resolve_path(const std::vector<std::shared_ptr<SceneObject>>& roots, SceneObject* self,
                          const std::string& path) {
  if (path == ".") return self;
  if (path.rfind("./", 0) == 0) return self->find_child(path.substr(2));
  if (path.rfind("../", 0) == 0) {
    SceneObject* at = self;
    std::string rest = path;
    while (rest.rfind("../", 0) == 0) {
      // Climbing past a root gives null, and further steps keep it null instead of following it.
      at = at ? at->parent() : nullptr;
      rest = rest.substr(3);
    }
    if (!at) return nullptr;
    return rest.empty() ? at : at->find_child(rest);
  }
  auto slash = path.find('/');
  std::string root = path.substr(0, slash);
  for (auto& r : roots)
    if (r->name == root) {
      if (slash == std::string::npos) return r.get();
      // Root names may repeat: when this root lacks the child, the search goes on with the next
      // root of that name. A bare root name takes the first.
      if (auto* o = r->find_child(path.substr(slash + 1))) return o;
    }
  return nullptr;
}

// Call it once all roots are built, as a reference may name an object that comes later in the
// document.
void Builder::resolve(const std::vector<std::shared_ptr<SceneObject>>& roots) {
  // Bound in the order collected, so a reference set by an override binds after the template's
  // own.
  for (auto& p : pending_) {
    SceneObject* target = resolve_path(roots, p.self, p.path);
    if (!target) throw SceneError(source_ + ": " + p.where + ": expected an object path, \"" + p.path + "\" names no object");
    try {
      p.bind(*target);
    } catch (const FieldError& e) {
      throw SceneError(source_ + ": " + p.where + ": expected " + e.expected);
    }
  }
  pending_.clear();
  // Runs after every reference is bound, so a component's check can count on them. An empty answer
  // means no complaint; the first complaint ends the build. The lambda takes itself as a parameter
  // in order to recurse, parent before children.
  auto check = [this](auto& self, SceneObject& o) -> void {
    for (auto& c : o.components())
      if (std::string why = c->type().check(*c); !why.empty())
        throw SceneError(source_ + ": object \"" + o.path() + "\": component " + c->type().name() + ": " + why);
    for (auto& ch : o.children()) self(self, *ch);
  };
  for (auto& r : roots) check(check, *r);
}

}  // namespace

SceneLibrary::SceneLibrary(std::filesystem::path scenes_dir) : folders_{std::move(scenes_dir)} {}

void SceneLibrary::add_folder(std::filesystem::path dir) { folders_.push_back(std::move(dir)); }

std::filesystem::path SceneLibrary::file_of(const std::filesystem::path& rel) const {
  for (const auto& folder : folders_)
    if (std::filesystem::exists(folder / rel)) return folder / rel;
  // Nothing has it: the path in the first folder lets callers say where the file was expected.
  return dir() / rel;
}

// Turns the JSON library's exceptions into SceneError, so callers have one type to catch. A
// SceneError from the checks passes through unchanged.
std::vector<std::shared_ptr<SceneObject>> SceneLibrary::build_document(const Json& doc, const std::string& source) const {
  try {
    return build_checked(doc, source);
  } catch (const Json::exception& e) {  // a value the checks let through: still the scene's fault
    throw SceneError(source + ": " + e.what());
  }
}

std::vector<std::shared_ptr<SceneObject>> SceneLibrary::build_checked(const Json& doc, const std::string& source) const {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    throw SceneError(source + ": expected {\"objects\": [ ... ]} at the top");
  for (auto& [key, value] : doc.items())
    if (key != "objects") throw SceneError(source + ": unknown top-level key \"" + key + "\"");
  Builder b(*this, source);
  std::vector<std::shared_ptr<SceneObject>> roots;
  // Roots start with an empty parent path, so messages and references begin with the root's own
  // name.
  for (auto& j : doc["objects"]) roots.push_back(b.build_object(j, "", 0));
  b.resolve(roots);
  return roots;
}

// Inline scenes win over files of the same name and are looked up before the name check, so their
// names may hold slashes. Their text is parsed on each build.
std::vector<std::shared_ptr<SceneObject>> SceneLibrary::build(std::string_view name) const {
  if (auto it = inline_.find(name); it != inline_.end()) {
    std::string source = "inline scene \"" + std::string(name) + "\"";
    return build_document(parse_scene_json<Json>(it->second, source), source);
  }
  if (!is_plain_scene_name(name))
    throw SceneError("no scene \"" + std::string(name) + "\": a scene is named by its file in the scenes folder, without folders");
  std::filesystem::path file = file_of(std::string(name) + ".json");
  if (!std::filesystem::exists(file))
    throw SceneError("no scene \"" + std::string(name) + "\" (" + file.string() + " is missing)");
  return build_file(file);
}

std::vector<std::shared_ptr<SceneObject>> SceneLibrary::build_file(const std::filesystem::path& file) const {
  // Shipped scenes are named as the game's own files; others by their full path.
  std::string source = file.parent_path() == dir() ? "scenes/" + file.filename().string() : file.string();
  std::optional<std::string> text = read_scene_file(file, source);
  if (!text) throw SceneError(source + ": cannot be read");
  // The temporary shared pointer lasts until build_document returns, so the document outlives the
  // build even if the cache drops it.
  return build_document(*parsed(file, *text, source), source);
}

// Wraps the path in a minimal object so that a lone template takes the same route as one placed in
// a scene. It keeps its own name, counts as the first template level, and its references can only
// reach objects inside it.
std::shared_ptr<SceneObject> SceneLibrary::build_template(const std::string& template_path) const {
  Json j = {{"template", template_path}};
  Builder b(*this, "scenes/" + template_path);
  auto o = b.build_object(j, "", 0);
  b.resolve({o});
  return o;
}

// Only tells whether the name can be found; the file is not read, so a broken scene exists as
// well.
bool SceneLibrary::exists(std::string_view name) const {
  if (inline_.count(name)) return true;
  return is_plain_scene_name(name) && std::filesystem::exists(file_of(std::string(name) + ".json"));
}

std::vector<std::string> SceneLibrary::scene_names() const {
  std::vector<std::string> names;
  for (auto& [name, text] : inline_) names.push_back(name);
  std::error_code ec;
  // Lists the first folder only, without its subfolders. With the error code, a missing folder
  // yields an empty list instead of an exception.
  for (auto& entry : std::filesystem::directory_iterator(dir(), ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  // An inline scene may share its name with a file. unique drops only neighbours, hence the sort
  // before it.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// A second text under the same name replaces the first.
void SceneLibrary::add_inline(std::string name, std::string json_text) { inline_[std::move(name)] = std::move(json_text); }

}  // namespace fl
