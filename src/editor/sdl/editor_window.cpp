#include "editor/sdl/editor_window.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "editor/level_waves.h"
#include "editor/object_templates.h"
#include "editor/reference_choices.h"
#include "engine/app/application.h"
#include "engine/core/component_type.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sdl/renderer.h"
#include "engine/render/sdl/window.h"

namespace fl::editor {

namespace {

constexpr float kFrameSeconds = 1.0f / 60;
const char* const kEditorCamera = "EditorCamera";  // the editor's own eye, not part of the scene
const char* const kTreePayload = "fireline-object";
const ImU32 kSpotColor = IM_COL32(250, 215, 80, 255);
const ImU32 kAxisColors[3] = {IM_COL32(230, 60, 60, 255), IM_COL32(60, 210, 60, 255), IM_COL32(70, 110, 240, 255)};

Vec3 vec3_of(const Json& j, const Vec3& fallback) {
  if (!j.is_array() || j.size() != 3) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

void activate_all(SceneObject& o) {
  o.set_active(true);
  for (auto& c : o.children()) activate_all(*c);
}

}  // namespace

struct EditorWindow::Parts {
  Window window;
  Renderer renderer;
  Parts(Application& app, bool hidden)
      : window("Fireline editor", Window::kDefaultWidth, Window::kDefaultHeight, hidden),
        renderer(app.host().assets_dir()) {
    window.set_icon(app.host().icon_picture());
  }
};

EditorWindow::EditorWindow(Application& app, SceneDocument document, std::string scene, bool hidden, PlayTest play_test)
    : app_(app),
      document_(std::move(document)),
      scene_(std::move(scene)),
      play_test_(std::move(play_test)),
      parts_(std::make_unique<Parts>(app, hidden)) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // panels start where the editor puts them
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(parts_->window.sdl(), SDL_GL_GetCurrentContext());
  ImGui_ImplOpenGL3_Init("#version 330");
  camera_.position = {0, 25, -60};
  if (document_.object("LevelContent/Level1Content")) level_ = "LevelContent/Level1Content";
  rebuild_view();
}

EditorWindow::~EditorWindow() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

SceneObject* EditorWindow::live(const std::string& path) const {
  return path.empty() ? nullptr : app_.scenes().find_path(path, true);
}

void EditorWindow::select(const std::string& path) {
  if (!choosing_ || path.empty()) {
    selected_ = path;
    return;
  }
  choose_reference(*std::exchange(choosing_, std::nullopt), path);
}

void EditorWindow::choose_reference(const ReferenceChoice& c, const std::string& path) {
  Json value = Json(path);
  if (c.list) {
    const Json* list = document_.field(c.object, c.component, c.field);
    value = list && list->is_array() ? *list : Json::array();
    value.push_back(path);
  }
  edit([=, this] { document_.set_field(c.object, c.component, c.field, value); });
}

// The panels as last drawn: a click that lands on one is the panel's even when the pointer only
// just got there (ImGui learns of the move a frame late).
void EditorWindow::remember_panel() {
  const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  panels_.push_back({at.x, at.y, at.x + size.x, at.y + size.y});
}

bool EditorWindow::over_panel(float x, float y) const {
  for (auto& r : panels_)
    if (x >= r[0] && y >= r[1] && x < r[2] && y < r[3]) return true;
  return false;
}

int EditorWindow::level_number() const {
  const Json* content = document_.object("LevelContent");
  if (!content || !content->contains("children")) return 0;
  int n = 0;
  for (auto& l : content->at("children")) {
    ++n;
    if (join_path("LevelContent", l.value("name", "")) == level_) return n;
  }
  return 0;
}

void EditorWindow::show_level(const std::string& content_path) {
  level_ = content_path;
  rebuild_view();
}

// The view is the document built into the running world, without stepping it: nothing moves.
void EditorWindow::rebuild_view() {
  drag_.reset();  // it holds an object of the world about to be rebuilt
  app_.scenes().library().add_inline(scene_, document_.text());
  app_.scenes().load(scene_);
  app_.scenes().apply_pending_load();
  // The level shown: its content and its level object (start spot, layout, ride).
  if (SceneObject* content = live(level_)) activate_all(*content);
  if (SceneObject* level = level_.empty() ? nullptr : live(level_of_content(level_))) activate_all(*level);
  SceneObject& eye = app_.scenes().create_object(kEditorCamera);
  eye.add_component<Camera>().priority = 1000;
}

// Panels draw while they walk the document, so edits wait until the walk is over.
void EditorWindow::edit(std::function<void()> e) { pending_.push_back(std::move(e)); }

void EditorWindow::apply_edits() {
  if (pending_.empty()) return;
  for (auto& e : std::exchange(pending_, {})) {
    try {
      e();
      status_.clear();
    } catch (const SceneError& err) {
      status_ = err.what();
    }
  }
  rebuild_view();
}

void EditorWindow::handle(const SDL_Event& e) {
  ImGui_ImplSDL2_ProcessEvent(&e);
  const ImGuiIO& io = ImGui::GetIO();
  if (e.type == SDL_QUIT) running_ = false;
  if (e.type == SDL_MOUSEMOTION && (e.motion.state & SDL_BUTTON_RMASK)) {
    yaw_ += static_cast<float>(e.motion.xrel) * 0.2f;
    pitch_ = std::clamp(pitch_ + static_cast<float>(e.motion.yrel) * 0.2f, -89.0f, 89.0f);
  }
  if (e.type == SDL_MOUSEMOTION && drag_)
    drag_->drag_to(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), snapping_);
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && !io.WantCaptureMouse &&
      !over_panel(static_cast<float>(e.button.x), static_cast<float>(e.button.y))) {
    const float mx = static_cast<float>(e.button.x), my = static_cast<float>(e.button.y);
    // A handle under the pointer starts a drag; elsewhere a click picks.
    if (SceneObject* o = live(selected_)) {
      const Vec3 rotation = selected_rotation();
      if (int axis = handle_at(camera_, *o, handle_mode_, rotation, mx, my); axis >= 0) {
        drag_.emplace(camera_, *o, handle_mode_, axis, rotation, mx, my);
        return;
      }
    }
    // A part of what a template stamped selects the object written in the file.
    SceneObject* hit = pick(app_.scenes().roots(), ray_through(camera_, mx, my));
    while (hit && !document_.object(hit->path())) hit = hit->parent();
    select(hit ? hit->path() : "");
  }
  if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && drag_) {
    const HandleDrag done = *std::exchange(drag_, std::nullopt);
    const std::string path = selected_;
    if (done.changed())
      edit([=, this] {
        const Vec3 v = done.value();
        if (done.mode() == HandleMode::move) document_.set_position(path, v);
        if (done.mode() == HandleMode::rotate) document_.set_rotation(path, v);
        if (done.mode() == HandleMode::scale) document_.set_scale(path, v);
      });
  }
  if (e.type == SDL_KEYDOWN && !io.WantCaptureKeyboard) {
    const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
    const SDL_Keycode key = e.key.keysym.sym;
    if (ctrl && key == SDLK_s) {
      try {
        document_.save();
        status_ = "saved " + document_.file().string();
      } catch (const SceneError& err) {
        status_ = err.what();
      }
    }
    if (key == SDLK_F5 && play_test_) {
      play_test_(scene_, document_.text(), level_number());
      SDL_RaiseWindow(parts_->window.sdl());
    }
    if (ctrl && key == SDLK_z) edit([=, this] { document_.undo(); });
    if (ctrl && key == SDLK_y) edit([=, this] { document_.redo(); });
    if (!ctrl && key == SDLK_1) handle_mode_ = HandleMode::move;
    if (!ctrl && key == SDLK_2) handle_mode_ = HandleMode::rotate;
    if (!ctrl && key == SDLK_3) handle_mode_ = HandleMode::scale;
    if (selected_.empty() || !document_.object(selected_)) return;
    if (ctrl && key == SDLK_d) edit([=, this] { select(document_.duplicate(selected_)); });
    if (key == SDLK_DELETE)
      edit([=, this] {
        document_.remove(selected_);
        select("");
      });
    const Json& o = *document_.object(selected_);
    Vec3 step;
    const float grid = snapping_.grid;
    if (key == SDLK_LEFT) step = {-grid, 0, 0};
    if (key == SDLK_RIGHT) step = {grid, 0, 0};
    if (key == SDLK_UP) step = {0, 0, grid};
    if (key == SDLK_DOWN) step = {0, 0, -grid};
    if (key == SDLK_PAGEUP) step = {0, grid, 0};
    if (key == SDLK_PAGEDOWN) step = {0, -grid, 0};
    if (!(step == Vec3{}))
      edit([=, this] { document_.set_position(selected_, vec3_of(o.value("position", Json()), {}) + step); });
    if (key == SDLK_r && !ctrl) {
      Vec3 r = vec3_of(o.value("rotation", Json()), {});
      r.y = snap(r.y + snapping_.angle, snapping_.angle);
      edit([=, this] { document_.set_rotation(selected_, r); });
    }
  }
}

void EditorWindow::fly(float dt) {
  camera_.rotation = Quat::from_euler_degrees({pitch_, yaw_, 0});
  if (ImGui::GetIO().WantCaptureKeyboard || (SDL_GetModState() & KMOD_CTRL)) return;
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  const float speed = (keys[SDL_SCANCODE_LSHIFT] ? 40.0f : 12.0f) * dt;
  const Vec3 forward = camera_.rotation.rotate({0, 0, 1}), right = camera_.rotation.rotate({1, 0, 0});
  if (keys[SDL_SCANCODE_W]) camera_.position += forward * speed;
  if (keys[SDL_SCANCODE_S]) camera_.position -= forward * speed;
  if (keys[SDL_SCANCODE_D]) camera_.position += right * speed;
  if (keys[SDL_SCANCODE_A]) camera_.position -= right * speed;
  if (keys[SDL_SCANCODE_E]) camera_.position += Vec3{0, speed, 0};
  if (keys[SDL_SCANCODE_Q]) camera_.position -= Vec3{0, speed, 0};
}

void EditorWindow::draw_tree(const Json& object, const std::string& path) {
  const bool leaf = !object.contains("children");
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | (leaf ? ImGuiTreeNodeFlags_Leaf : 0) |
                             (path == selected_ ? ImGuiTreeNodeFlags_Selected : 0);
  if (!selected_.empty() && selected_.starts_with(path + "/")) ImGui::SetNextItemOpen(true);
  const bool open = ImGui::TreeNodeEx(path.c_str(), flags, "%s", object.value("name", "").c_str());
  if (ImGui::IsItemClicked()) select(path);
  // Dragging a node onto another puts it under that one.
  if (ImGui::BeginDragDropSource()) {
    ImGui::SetDragDropPayload(kTreePayload, path.data(), path.size());
    ImGui::Text("move %s under ...", path.c_str());
    ImGui::EndDragDropSource();
  }
  if (ImGui::BeginDragDropTarget()) {
    if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kTreePayload)) {
      const std::string moved(static_cast<const char*>(payload->Data), static_cast<size_t>(payload->DataSize));
      edit([=, this] { select(document_.reparent(moved, path)); });
    }
    ImGui::EndDragDropTarget();
  }
  if (!open) return;
  if (!leaf)
    for (auto& child : object["children"]) draw_tree(child, join_path(path, child.value("name", "")));
  ImGui::TreePop();
}

void EditorWindow::draw_inspector() {
  const Json* o = document_.object(selected_);
  if (!o) {
    ImGui::TextUnformatted("Nothing selected: click an object or pick it in the tree.");
    return;
  }
  const std::string path = selected_;
  ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.4f);
  ImGui::TextUnformatted(path.c_str());
  if (o->contains("template")) ImGui::Text("from %s", o->at("template").get<std::string>().c_str());
  struct Placement {
    const char* key;
    Vec3 fallback;
    void (SceneDocument::*set)(const std::string&, const Vec3&);
  };
  for (auto& p : {Placement{"position", {}, &SceneDocument::set_position},
                  Placement{"rotation", {}, &SceneDocument::set_rotation},
                  Placement{"scale", {1, 1, 1}, &SceneDocument::set_scale}}) {
    Vec3 v = vec3_of(o->value(p.key, Json()), p.fallback);
    float f[3] = {v.x, v.y, v.z};
    if (ImGui::InputFloat3(p.key, f, "%.2f", ImGuiInputTextFlags_EnterReturnsTrue))
      edit([=, this] { (document_.*p.set)(path, Vec3{f[0], f[1], f[2]}); });
  }
  // Every field each component's type describes, its value as the scene file writes it. An object
  // stamped from a template shows the template's components too, with what its override changes.
  struct Shown {
    std::string type;
    const Json* values;  // null when the file gives none
    bool from_template;
  };
  std::vector<Shown> components;
  auto listed = [&](const std::string& type) {
    return std::any_of(components.begin(), components.end(), [&](auto& c) { return c.type == type; });
  };
  if (o->contains("components"))
    for (auto& c : o->at("components")) components.push_back({c.value("type", ""), &c, false});
  const Json* changes =
      o->contains("override") && o->at("override").contains(".") ? &o->at("override").at(".") : nullptr;
  if (SceneObject* built = o->contains("template") ? live(path) : nullptr)
    for (auto& c : built->components()) {
      const std::string& type = c->type().name();
      if (!listed(type))
        components.push_back({type, changes && changes->contains(type) ? &changes->at(type) : nullptr, true});
    }
  for (auto& [type, values, from_template] : components) {
    const ComponentType* info = ComponentType::find(type);
    if (!info || !ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
    for (auto& field : info->fields()) {
      char text[1024];
      const std::string shown = values && values->contains(field.name) ? values->at(field.name).dump() : "";
      std::snprintf(text, sizeof text, "%s", shown.c_str());
      const std::string id = field.name + "##" + type;
      // Blank: the type's default, or for a template's component what the template gives.
      const char* hint = from_template ? "as in the template" : "default";
      if (ImGui::InputTextWithHint(id.c_str(), hint, text, sizeof text, ImGuiInputTextFlags_EnterReturnsTrue)) {
        Json value = Json::parse(text, nullptr, false);
        if (value.is_discarded()) value = std::string(text);  // a bare word is a text
        edit([=, this] { document_.set_field(path, type, field.name, value); });
      }
      const std::string kind = field.kind();
      if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", kind.c_str());
      if (kind.starts_with("colour")) {
        // A swatch beside the text that opens a colour picker; the colour is written when it closes.
        const Json shown_colour = values && values->contains(field.name) ? values->at(field.name) : Json();
        float rgba[4] = {1, 1, 1, 1};
        if (shown_colour.is_array())
          for (size_t i = 0; i < std::min<size_t>(4, shown_colour.size()); ++i)
            if (shown_colour[i].is_number()) rgba[i] = shown_colour[i].get<float>();
        ImGui::SameLine();
        ImGui::ColorEdit4(("##colour" + id).c_str(), rgba, ImGuiColorEditFlags_NoInputs);
        if (ImGui::IsItemDeactivatedAfterEdit()) {
          Json value = Json::array();
          for (float c : rgba) value.push_back(number_json(c));
          edit([=, this] { document_.set_field(path, type, field.name, value); });
        }
      }
      if (ReferenceKind ref; reference_kind(kind, ref)) {
        const ReferenceChoice choice{path, type, field.name, ref.list};
        ImGui::SameLine();
        if (auto chosen = choose_object("##names" + id, ref.list ? "add" : "pick", ref))
          choose_reference(choice, *chosen);
        ImGui::SameLine();
        const bool waiting = choosing_ && choosing_->component == type && choosing_->field == field.name;
        if (ImGui::SmallButton((std::string(waiting ? "click an object" : "click") + "##" + id).c_str()))
          choosing_ = choice;
      }
    }
  }
  ImGui::TextUnformatted("move under");
  ImGui::SameLine();
  if (auto parent = choose_object("##parent", "an object or the top", ReferenceKind{}, true))
    edit([=, this] { select(document_.reparent(path, *parent)); });
  ImGui::PopItemWidth();
}

// A list of the scene's objects that fit `kind`, by path, narrowed by a filter typed above it.
// For `parents`, the objects written in the file (not those a template brings) and the top.
std::optional<std::string> EditorWindow::choose_object(const std::string& id, const char* preview,
                                                       const ReferenceKind& kind, bool parents) {
  std::optional<std::string> chosen;
  ImGui::SetNextItemWidth(parents ? 200.0f : 60.0f);
  if (!ImGui::BeginCombo(id.c_str(), preview, ImGuiComboFlags_HeightLarge)) return chosen;
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  ImGui::InputText("filter", object_filter_, sizeof object_filter_);
  if (parents && ImGui::Selectable("(top of the scene)")) chosen = "";
  for (auto& path : reference_choices(app_.scenes().roots(), kind))
    if (path != kEditorCamera && path.find(object_filter_) != std::string::npos &&
        (!parents || document_.object(path)) && ImGui::Selectable(path.c_str()))
      chosen = path;
  ImGui::EndCombo();
  return chosen;
}

void EditorWindow::draw_panels() {
  panels_.clear();
  ImGui::SetNextWindowPos({0, 0}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({300, 700}, ImGuiCond_FirstUseEver);
  ImGui::Begin("Scene");
  ImGui::Text("%s%s", scene_.c_str(), document_.modified() ? " (changed)" : "");
  if (ImGui::Button("Save")) {
    try {
      document_.save();
      status_ = "saved " + document_.file().string();
    } catch (const SceneError& err) {
      status_ = err.what();
    }
  }
  ImGui::SameLine();
  if (ImGui::Button("Undo")) edit([=, this] { document_.undo(); });
  ImGui::SameLine();
  if (ImGui::Button("Redo")) edit([=, this] { document_.redo(); });
  int mode = static_cast<int>(handle_mode_);
  ImGui::RadioButton("move (1)", &mode, 0);
  ImGui::SameLine();
  ImGui::RadioButton("rotate (2)", &mode, 1);
  ImGui::SameLine();
  ImGui::RadioButton("scale (3)", &mode, 2);
  handle_mode_ = static_cast<HandleMode>(mode);
  ImGui::DragFloat("grid", &snapping_.grid, 0.05f, 0, 10, "%.2f m");
  ImGui::DragFloat("angle step", &snapping_.angle, 1, 0, 90, "%.0f deg");
  ImGui::DragFloat("scale step", &snapping_.scale, 0.01f, 0, 1, "%.2f");
  if (const Json* content = document_.object("LevelContent"); content && content->contains("children")) {
    if (ImGui::BeginCombo("level", level_.c_str())) {
      for (auto& l : content->at("children")) {
        const std::string p = join_path("LevelContent", l.value("name", ""));
        if (ImGui::Selectable(p.c_str(), p == level_)) show_level(p);
      }
      ImGui::EndCombo();
    }
  }
  if (ImGui::BeginCombo("add", "add an object")) {
    const std::string parent = selected_.empty() ? level_ : parent_path(selected_);
    for (auto& t : object_templates())
      if (ImGui::Selectable(t.label.c_str())) {
        // In front of the camera, on the grid.
        const Vec3 ahead = camera_.position + camera_.rotation.rotate({0, 0, 8});
        edit([=, this] {
          select(document_.add(
              parent, place(t, app_.scenes().library(), snap(ahead.x, snapping_.grid), snap(ahead.z, snapping_.grid))));
        });
      }
    ImGui::EndCombo();
  }
  ImGui::Separator();
  for (auto& o : document_.json()["objects"]) draw_tree(o, o.value("name", ""));
  remember_panel();
  ImGui::End();

  ImGui::SetNextWindowPos({880, 0}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({400, 520}, ImGuiCond_FirstUseEver);
  ImGui::Begin("Inspector");
  draw_inspector();
  remember_panel();
  ImGui::End();

  // The waves of the level shown, and what it asks of the player.
  const std::string level_object = level_.empty() ? "" : level_of_content(level_);
  if (!level_.empty() && document_.object(level_object)) {
    ImGui::SetNextWindowPos({880, 530}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({400, 180}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Waves");
    try {
      auto waves = level_waves(document_, level_object);
      size_t placed = 0;
      for (auto& w : waves) placed += w.soldiers.size();
      ImGui::Text("%d soldiers to kill, %zu in its waves", soldiers_to_kill(document_, level_object), placed);
      if (ImGui::IsItemHovered())
        ImGui::SetTooltip("the soldiers a squad brings in count too; the level's objective is in its fields");
      ImGui::SameLine();
      if (ImGui::SmallButton("level")) select(level_object);
      ImGui::SameLine();
      if (ImGui::SmallButton("add a wave")) edit([=, this] { select(add_wave(document_, level_object)); });
      for (size_t i = 0; i < waves.size(); ++i) {
        int threshold = waves[i].threshold;
        const std::string label = "wave " + std::to_string(i) + " at";
        ImGui::SetNextItemWidth(110);
        if (ImGui::InputInt(label.c_str(), &threshold, 1, 1, ImGuiInputTextFlags_EnterReturnsTrue))
          edit([=, this] { set_wave_threshold(document_, level_object, i, threshold); });
        ImGui::SameLine();
        ImGui::Text("%zu soldiers", waves[i].soldiers.size());
        if (!selected_.empty() && ImGui::SmallButton(("selected into wave " + std::to_string(i)).c_str()))
          edit([=, this] { select(move_to_wave(document_, selected_, level_object, i)); });
      }
    } catch (const SceneError&) {
      ImGui::TextUnformatted("no waves");
    }
    remember_panel();
    ImGui::End();
  }

  if (!status_.empty()) {
    ImGui::SetNextWindowPos({310, 680}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({560, 40}, ImGuiCond_Always);
    ImGui::Begin("Status", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::TextWrapped("%s", status_.c_str());
    remember_panel();
    ImGui::End();
  }
}

// Over the view, under the panels: spots (way points, starts) as small diamonds, and the routes
// the selected object's lists of references make, joined in order.
void EditorWindow::draw_spots_and_routes() {
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  std::function<void(const SceneObject&)> mark = [&](const SceneObject& o) {
    if (!o.active_self()) return;
    if (auto p = is_spot(o) ? to_screen(camera_, o.transform.position()) : std::nullopt)
      draw->AddQuadFilled({p->x, p->y - 6}, {p->x + 6, p->y}, {p->x, p->y + 6}, {p->x - 6, p->y}, kSpotColor);
    for (auto& child : o.children()) mark(*child);
  };
  for (auto& root : app_.scenes().roots()) mark(*root);

  const Json* o = document_.object(selected_);
  if (!o || !o->contains("components")) return;
  for (auto& c : o->at("components")) {
    const ComponentType* type = ComponentType::find(c.value("type", ""));
    if (!type) continue;
    for (auto& field : type->fields()) {
      ReferenceKind ref;
      if (!c.contains(field.name) || !reference_kind(field.kind(), ref) || !ref.list) continue;
      std::vector<ImVec2> route;
      for (auto& path : c[field.name])
        if (SceneObject* at = path.is_string() ? live(path.get<std::string>()) : nullptr)
          if (auto p = to_screen(camera_, at->transform.position())) route.push_back({p->x, p->y});
      draw->AddPolyline(route.data(), static_cast<int>(route.size()), kSpotColor, ImDrawFlags_None, 2);
    }
  }
}

void EditorWindow::draw_handles() {
  SceneObject* o = live(selected_);
  if (!o) return;
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  const Vec3 rotation = drag_ && drag_->mode() == HandleMode::rotate ? drag_->value() : selected_rotation();
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<ImVec2> points;
    for (auto& p : handle_outline(camera_, *o, handle_mode_, axis, rotation)) points.push_back({p.x, p.y});
    if (points.empty()) continue;
    const ImU32 colour = kAxisColors[axis];
    if (handle_mode_ == HandleMode::rotate) {
      draw->AddPolyline(points.data(), static_cast<int>(points.size()), colour, ImDrawFlags_None, 3);
      continue;
    }
    const ImVec2 tip = points.back();
    draw->AddLine(points.front(), tip, colour, 3);
    if (handle_mode_ == HandleMode::move)
      draw->AddCircleFilled(tip, 6, colour);
    else
      draw->AddRectFilled({tip.x - 5, tip.y - 5}, {tip.x + 5, tip.y + 5}, colour);
  }
}

Vec3 EditorWindow::selected_rotation() const {
  const Json* o = document_.object(selected_);
  return o ? vec3_of(o->value("rotation", Json()), {}) : Vec3{};
}

bool EditorWindow::frame() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  apply_edits();
  fly(kFrameSeconds);
  camera_.width = parts_->window.width();
  camera_.height = parts_->window.height();
  if (SceneObject* eye = app_.scenes().find_path(kEditorCamera, true)) {
    eye->transform.local_position = camera_.position;
    eye->transform.local_rotation = camera_.rotation;
    eye->get_component<Camera>()->field_of_view = camera_.field_of_view;
  }
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  draw_panels();
  draw_spots_and_routes();
  draw_handles();
  ImGui::Render();
  apply_edits();
  parts_->renderer.draw(app_.scenes(), {}, camera_.width, camera_.height, FrameView{});
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  parts_->window.swap();
  return running_;
}

int run_editor(Application& app, const std::string& scene, PlayTest play_test) {
  try {
    EditorWindow editor(app, SceneDocument::open(app.scenes().library(), scene), scene, false, std::move(play_test));
    while (editor.frame()) SDL_Delay(static_cast<Uint32>(kFrameSeconds * 1000));
  } catch (const WindowError& e) {
    std::cerr << "fireline edit: " << e.what() << "\n";
    return 4;
  } catch (const SceneError& e) {
    std::cerr << "fireline edit: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace fl::editor
