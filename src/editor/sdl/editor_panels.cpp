// The editor's panels: the scene (tools, what to add, the object tree with its search field), the
// inspector, the level's waves, the status line and the questions. Each folds to its title bar;
// the defaults leave most of a 1280×720 window to the view.
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "editor/level_waves.h"
#include "editor/reference_choices.h"
#include "editor/sdl/editor_window.h"
#include "editor/tree_search.h"
#include "engine/app/application.h"
#include "engine/core/component_type.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_library.h"

namespace fl::editor {

namespace {

// The name rebuild_view gives the eye it adds to the live world; choose_object leaves it out
// because the document has no such object.
const char* const kEditorCamera = "EditorCamera";
// The tag a drag carries. ImGui hands a payload to a target only when both name the same tag, so
// source and target share this constant.
const char* const kTreePayload = "fireline-object";
constexpr float kPanelWidth = 280, kInspectorWidth = 330;

// A key missing from the file arrives here as null and takes the fallback, as does an array of any
// length but three. The three entries must be numbers, since get throws on anything else.
Vec3 vec3_of(const Json& j, const Vec3& fallback) {
  if (!j.is_array() || j.size() != 3) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

}  // namespace

// The panels as last drawn: a click that lands on one is the panel's even when the pointer only
// just got there (ImGui learns of the move a frame late).
void EditorWindow::remember_panel() {
  // Reads ImGui's current window, so it has to be called between that window's Begin and End. For
  // a folded panel the size is that of its title bar.
  const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  panels_.push_back({at.x, at.y, at.x + size.x, at.y + size.y});
}

bool EditorWindow::over_panel(float x, float y) const {
  // Left and top edges count as inside, right and bottom do not: a panel at 0 that is 280 wide
  // covers x from 0 up to, but not including, 280.
  for (auto& r : panels_)
    if (x >= r[0] && y >= r[1] && x < r[2] && y < r[3]) return true;
  return false;
}

// Draws one object and recurses into its children, building each child's path on the way down. An
// object the search hides takes its whole subtree with it.
void EditorWindow::draw_tree(const Json& object, const std::string& path) {
  if (!shows_in_search(object, search_)) return;
  const bool leaf = !object.contains("children");
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | (leaf ? ImGuiTreeNodeFlags_Leaf : 0) |
                             (selection_.contains(path) ? ImGuiTreeNodeFlags_Selected : 0);
  const bool searching = search_[0] != '\0';
  // Forces open the ancestors of the selected object, and during a search the nodes that are shown
  // without matching themselves. The added slash stops a shared prefix from counting: with
  // "Levels/Level10/Start" selected, "Levels" opens but "Levels/Level1" does not.
  if ((!selected().empty() && selected().starts_with(path + "/")) || (searching && !matches_search(object, search_)))
    ImGui::SetNextItemOpen(true);
  // The path is the ImGui id, so objects of the same name under different parents fold separately.
  // The name goes through "%s" so that a percent sign in it is not read as a format.
  const bool open = ImGui::TreeNodeEx(path.c_str(), flags, "%s", object.value("name", "").c_str());
  if (ImGui::IsItemClicked()) select(path, ImGui::GetIO().KeyShift);
  // Dragging a node onto another puts it under that one.
  if (ImGui::BeginDragDropSource()) {
    // ImGui copies these bytes. They carry no terminator, so the target rebuilds the string from
    // pointer and size.
    ImGui::SetDragDropPayload(kTreePayload, path.data(), path.size());
    ImGui::Text("move %s under ...", path.c_str());
    ImGui::EndDragDropSource();
  }
  if (ImGui::BeginDragDropTarget()) {
    if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kTreePayload)) {
      const std::string moved(static_cast<const char*>(payload->Data), static_cast<size_t>(payload->DataSize));
      // Queued, because the callers up the recursion are still iterating the JSON that reparent
      // changes. The strings are captured by value, as this call will have returned by then; the
      // new path is selected because the old one no longer names the object.
      edit([=, this] { select(document_.reparent(moved, path)); });
    }
    ImGui::EndDragDropTarget();
  }
  // TreePop is owed only for a node that TreeNodeEx reported open, leaves included, so a closed
  // one has to return before it.
  if (!open) return;
  if (!leaf)
    for (auto& child : object["children"]) draw_tree(child, join_path(path, child.value("name", "")));
  ImGui::TreePop();
}

// Shows the primary selection and queues a change for each value entered. The pointers into the
// document taken here hold for the whole call because no edit runs until the panels are drawn.
void EditorWindow::draw_inspector() {
  const Json* o = document_.object(selected());
  if (!o) {
    ImGui::TextWrapped("Nothing selected: click an object or pick it in the tree.");
    return;
  }
  const std::string path = selected();
  ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.45f);
  ImGui::TextUnformatted(path.c_str());
  if (selection_.paths().size() > 1) ImGui::Text("and %zu more selected", selection_.paths().size() - 1);
  if (o->contains("template")) ImGui::Text("from %s", o->at("template").get<std::string>().c_str());
  // One row of the loop below: the key in the file, the value shown when the key is absent, and
  // the setter that writes it. An absent scale has to show as ones, unlike the other two.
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
    // The array is refilled from the document every frame while ImGui keeps the half-typed text,
    // so nothing is written before Enter. The lambda copies p and f, which are gone when the edit
    // runs.
    if (ImGui::InputFloat3(p.key, f, "%.2f", ImGuiInputTextFlags_EnterReturnsTrue))
      edit([=, this] { (document_.*p.set)(path, Vec3{f[0], f[1], f[2]}); });
  }
  // Every field each component's type describes, its value as the scene file writes it. An object
  // stamped from a template shows the template's components too, with what its override changes.
  struct Shown {
    std::string type;
    // Points into the document, so a Shown must not be kept beyond this frame.
    const Json* values;  // null when the file gives none
    bool from_template;
  };
  std::vector<Shown> components;
  // Keeps a component that is written in the file from being listed again when the built object
  // reports it too.
  auto listed = [&](const std::string& type) {
    return std::any_of(components.begin(), components.end(), [&](auto& c) { return c.type == type; });
  };
  if (o->contains("components"))
    for (auto& c : o->at("components")) components.push_back({c.value("type", ""), &c, false});
  // The "." entry of an override is keyed by component type and then by field. With {".": {"T":
  // {"size": 2}}}, component T shows 2 for size and the hint for its other fields.
  const Json* changes =
      o->contains("override") && o->at("override").contains(".") ? &o->at("override").at(".") : nullptr;
  // The file does not spell out a template's components, so they are read from the object built in
  // the live world. An object without a template skips the lookup.
  if (SceneObject* built = o->contains("template") ? live(path) : nullptr)
    for (auto& c : built->components()) {
      const std::string& type = c->type().name();
      if (!listed(type))
        components.push_back({type, changes && changes->contains(type) ? &changes->at(type) : nullptr, true});
    }
  for (auto& [type, values, from_template] : components) {
    const ComponentType* info = ComponentType::find(type);
    // A type that is not registered has no field descriptions to draw from, so it is passed over
    // like a folded header.
    if (!info || !ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
    for (auto& field : info->fields()) {
      char text[1024];
      // The value is shown as JSON, so a text appears with its quotes. A field the file does not
      // give stays blank and lets the hint show.
      const std::string shown = values && values->contains(field.name) ? values->at(field.name).dump() : "";
      std::snprintf(text, sizeof text, "%s", shown.c_str());
      // ImGui displays what stands before "##" but uses the whole string as the id, so two
      // components may have fields of the same name.
      const std::string id = field.name + "##" + type;
      // Blank: the type's default, or for a template's component what the template gives.
      const char* hint = from_template ? "as in the template" : "default";
      if (ImGui::InputTextWithHint(id.c_str(), hint, text, sizeof text, ImGuiInputTextFlags_EnterReturnsTrue)) {
        // With exceptions off, a failed parse gives a discarded value. Typing 5 stores a number,
        // [1,2] an array, and a word without quotes a text; a blank box does not parse either and
        // is passed on as an empty text.
        Json value = Json::parse(text, nullptr, false);
        if (value.is_discarded()) value = std::string(text);  // a bare word is a text
        edit([=, this] { document_.set_field(path, type, field.name, value); });
      }
      const std::string kind = field.kind();
      if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", kind.c_str());
      if (kind.starts_with("colour")) {
        // A swatch beside the text that opens a colour picker; the colour is written when it closes.
        const Json shown_colour = values && values->contains(field.name) ? values->at(field.name) : Json();
        // Entries the file lacks, or that are not numbers, stay at 1: [1, 0, 0] is shown as opaque
        // red.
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
      // Reference fields get two more ways to be filled: a list to pick from, which queues the
      // edit at once, and a button that leaves the choice in choosing_ for the next select() to
      // answer.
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
  // An empty string here is a real answer, the top of the scene, which reparent takes as "make it
  // a root".
  if (auto parent = choose_object("##parent", "an object or the top", ReferenceKind{}, true))
    edit([=, this] { select(document_.reparent(path, *parent)); });
  ImGui::PopItemWidth();
}

// A list of the scene's objects that fit `kind`, by path, narrowed by a filter typed above it.
// For `parents`, the objects written in the file (not those a template brings) and the top.
std::optional<std::string> EditorWindow::choose_object(const std::string& id, const char* preview,
                                                       const ReferenceKind& kind, bool parents) {
  // Stays empty until an entry is clicked. The optional is needed because "" already means the top
  // of the scene.
  std::optional<std::string> chosen;
  ImGui::SetNextItemWidth(parents ? 200.0f : 60.0f);
  // EndCombo is owed only when BeginCombo returned true, so a closed list returns here.
  if (!ImGui::BeginCombo(id.c_str(), preview, ImGuiComboFlags_HeightLarge)) return chosen;
  // Puts the keyboard in the filter, the next widget, as the list opens, so typing narrows it
  // straight away.
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  // One buffer serves every list drawn by this method, so a filter typed in one also applies in
  // the next.
  ImGui::InputText("filter", object_filter_, sizeof object_filter_);
  if (parents && ImGui::Selectable("(top of the scene)")) chosen = "";
  // The candidates come from the live world, which holds the editor's camera and the objects
  // templates brought; the tests drop these where they do not belong. Selectable has to come last
  // because calling it draws the entry. An empty filter is found in every path.
  for (auto& path : reference_choices(app_.scenes().roots(), kind))
    if (path != kEditorCamera && path.find(object_filter_) != std::string::npos &&
        (!parents || document_.object(path)) && ImGui::Selectable(path.c_str()))
      chosen = path;
  ImGui::EndCombo();
  return chosen;
}

void EditorWindow::draw_scene_panel() {
  // FirstUseEver gives way once the user moves the panel. The constructor turns off ImGui's
  // settings file, so each start begins from these numbers.
  ImGui::SetNextWindowPos({0, 0}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({kPanelWidth, 560}, ImGuiCond_FirstUseEver);
  if (!ImGui::Begin("Scene")) {
    // A folded panel still has a title bar that takes clicks, so it is remembered before the early
    // return. End is owed whatever Begin returned.
    remember_panel();
    return ImGui::End();
  }
  ImGui::Text("%s%s", scene_.c_str(), document_.modified() ? " (changed)" : "");
  if (ImGui::Button("Save")) save();
  ImGui::SameLine();
  // Undo and redo replace the document the tree below is about to walk, so they wait in the queue.
  if (ImGui::Button("Undo")) edit([=, this] { document_.undo(); });
  ImGui::SameLine();
  if (ImGui::Button("Redo")) edit([=, this] { document_.redo(); });
  if (ImGui::CollapsingHeader("Handles and snapping")) {
    // The radio buttons write a plain int, so 0, 1 and 2 must stay equal to the move, rotate and
    // scale values of HandleMode.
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
  }
  if (const Json* content = document_.object("LevelContent"); content && content->contains("children")) {
    if (ImGui::BeginCombo("level", level_.c_str())) {
      for (auto& l : content->at("children")) {
        const std::string p = join_path("LevelContent", l.value("name", ""));
        // Called directly, not queued: it rebuilds the live world but leaves the document alone,
        // so this walk over its children stays valid.
        if (ImGui::Selectable(p.c_str(), p == level_)) show_level(p);
      }
      ImGui::EndCombo();
    }
  }
  if (ImGui::BeginCombo("add", "add an object")) {
    for (auto& t : object_templates())
      if (ImGui::Selectable(t.label.c_str())) add_object(t);
    ImGui::EndCombo();
  }
  ImGui::Separator();
  ImGui::InputTextWithHint("##search", "find an object by name", search_, sizeof search_);
  // The tree scrolls in a child window of its own, which keeps the buttons and the search field in
  // place.
  ImGui::BeginChild("tree");
  for (auto& o : document_.json()["objects"]) draw_tree(o, o.value("name", ""));
  ImGui::EndChild();
  remember_panel();
  ImGui::End();
}

// The waves of the level shown, and what it asks of the player; folded until opened.
void EditorWindow::draw_waves() {
  const std::string level_object = level_.empty() ? "" : level_of_content(level_);
  if (level_.empty() || !document_.object(level_object)) return;
  // The panel hangs from the right edge. Its top at 430 leaves 10 pixels below the inspector's
  // default height of 420.
  const float width = static_cast<float>(camera_.width);
  ImGui::SetNextWindowPos({width - kInspectorWidth, 430}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({kInspectorWidth, 180}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
  if (!ImGui::Begin("Waves")) {
    remember_panel();
    return ImGui::End();
  }
  // The try sits between Begin and End, so a level whose waves cannot be read still closes its
  // window properly. Edits queued here run later and have their errors caught by apply_edits.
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
      // A copy for ImGui to change; Enter or the plus and minus buttons send it on as an edit.
      int threshold = waves[i].threshold;
      const std::string label = "wave " + std::to_string(i) + " at";
      ImGui::SetNextItemWidth(110);
      if (ImGui::InputInt(label.c_str(), &threshold, 1, 1, ImGuiInputTextFlags_EnterReturnsTrue))
        edit([=, this] { set_wave_threshold(document_, level_object, i, threshold); });
      ImGui::SameLine();
      ImGui::Text("%zu soldiers", waves[i].soldiers.size());
      // Takes the primary selection only. move_to_wave returns the object's new path, which is
      // then selected.
      if (!selected().empty() && ImGui::SmallButton(("selected into wave " + std::to_string(i)).c_str())) {
        const std::string path = selected();
        edit([=, this] { select(move_to_wave(document_, path, level_object, i)); });
      }
    }
  } catch (const SceneError&) {
    ImGui::TextUnformatted("no waves");
  }
  remember_panel();
  ImGui::End();
}

// A question in the middle of the window: nothing else takes a key or a click until it is answered.
void EditorWindow::draw_question() {
  if (question_ == Question::none) return;
  const char* id = "Question##editor";
  // Opened only when it is not open yet, since this runs every frame for as long as question_ is
  // set. Keys such as Escape reach the popup because handle() passes events to ImGui before it
  // drops them.
  if (!ImGui::IsPopupOpen(id)) ImGui::OpenPopup(id);
  ImGui::SetNextWindowPos({camera_.width / 2.0f, camera_.height / 2.0f}, ImGuiCond_Always, {0.5f, 0.5f});
  if (!ImGui::BeginPopupModal(id, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove)) return;
  ImGui::TextUnformatted(question().c_str());
  auto answered = [&] {
    question_ = Question::none;
    ImGui::CloseCurrentPopup();
  };
  if (question_ == Question::close) {
    if (ImGui::Button("Save and close")) {
      save();
      // A failed save leaves the document modified, so the window stays open with the reason in
      // the status line.
      if (!document_.modified()) running_ = false;
      answered();
    }
    ImGui::SameLine();
    if (ImGui::Button("Close without saving")) {
      running_ = false;
      answered();
    }
  } else if (ImGui::Button("Read it again")) {
    edit([this] { document_.reload(); });
    answered();
  }
  ImGui::SameLine();
  // The safe answer is the default: Escape keeps everything as it is.
  if (ImGui::Button(question_ == Question::close ? "Keep editing" : "Keep mine") ||
      ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)))
    answered();
  ImGui::EndPopup();
}

void EditorWindow::draw_panels() {
  // The rectangles are gathered anew each frame; over_panel reads them when the next frame handles
  // its events.
  panels_.clear();
  draw_scene_panel();
  const float width = static_cast<float>(camera_.width);
  ImGui::SetNextWindowPos({width - kInspectorWidth, 0}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({kInspectorWidth, 420}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Inspector")) draw_inspector();
  remember_panel();
  ImGui::End();
  draw_waves();
  if (!status_.empty()) {
    ImGui::SetNextWindowPos({kPanelWidth + 10, static_cast<float>(camera_.height) - 40}, ImGuiCond_Always);
    // Fills the gap between the side panels: in a window 1280 wide it starts at 290 and is 1280 -
    // 280 - 330 - 20 = 650 wide, ending 10 pixels short of the inspector's default place.
    ImGui::SetNextWindowSize({width - kPanelWidth - kInspectorWidth - 20, 36}, ImGuiCond_Always);
    ImGui::Begin("Status", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::TextWrapped("%s", status_.c_str());
    remember_panel();
    ImGui::End();
  }
  draw_question();
}

}  // namespace fl::editor
