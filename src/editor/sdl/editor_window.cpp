/*
 * Runs the window in which a scene file is edited, turning events and panel input into changes of
 * the document. Changes are queued as functions and applied at two points in a frame, after the
 * events and after the panels are drawn; a refused one leaves its message in the status line.
 * After each batch the live world is loaded again from the document's text, so objects are
 * remembered by path and looked up when needed. The world is drawn but not stepped, with the grid,
 * routes and handles laid over it through ImGui.
 */
#include "editor/sdl/editor_window.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "editor/level_waves.h"
#include "engine/app/application.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sdl/renderer.h"
#include "engine/render/sdl/window.h"

namespace fl::editor {

namespace {

// Serves both as the camera's time step and as the pause between frames, which comes to 16 whole
// milliseconds.
constexpr float kFrameSeconds = 1.0f / 60;
constexpr float kClickSlop = 4;  // pixels a press may wander and still be a click, not a box
// At the frame pause above, this looks at the file about twice a second.
constexpr unsigned kFileCheckFrames = 30;
const char* const kEditorCamera = "EditorCamera";  // the editor's own eye, not part of the scene
const ImU32 kSpotColor = IM_COL32(250, 215, 80, 255);
const ImU32 kBoxColor = IM_COL32(250, 215, 80, 160);
const ImU32 kGridColor = IM_COL32(255, 255, 255, 40), kGridMajorColor = IM_COL32(255, 255, 255, 90);
// Indexed by axis, so red, green and blue stand for x, y and z.
const ImU32 kAxisColors[3] = {IM_COL32(230, 60, 60, 255), IM_COL32(60, 210, 60, 255), IM_COL32(70, 110, 240, 255)};

// The fallback covers a key the file leaves out, which callers pass in as null.
Vec3 vec3_of(const Json& j, const Vec3& fallback) {
  if (!j.is_array() || j.size() != 3) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Switches on each object down the tree, because a child with its own flag off would stay hidden
// under an active parent.
void activate_all(SceneObject& o) {
  o.set_active(true);
  for (auto& c : o.children()) activate_all(*c);
}

// Every object written in the document (not those a template stamps), with its live place.
void placed_objects(const Json& object, const std::string& path, SceneManager& scenes, std::vector<PlacedObject>& out) {
  // An object that is off, or under one that is off, is not added, so a box cannot select what the
  // view does not show. Its children are still visited.
  if (SceneObject* o = scenes.find_path(path, true); o && o->active_in_hierarchy())
    out.push_back({path, o->transform.position()});
  if (object.contains("children"))
    for (auto& child : object["children"]) placed_objects(child, join_path(path, child.value("name", "")), scenes, out);
}

}  // namespace

// The window is declared before the renderer, so it is constructed first and destroyed last, and
// the renderer lives entirely within its lifetime.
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
  // By now the initialiser list has made the window and the OpenGL context that the two ImGui
  // backends below attach to. The ImGui context has to exist before GetIO or either backend is
  // used.
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // panels start where the editor puts them
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(parts_->window.sdl(), SDL_GL_GetCurrentContext());
  ImGui_ImplOpenGL3_Init("#version 330");
  camera_.position = {0, 25, -60};
  // Starts on this level when the scene has it. It is set before rebuild_view, which switches on
  // the objects of the level shown.
  if (document_.object("LevelContent/Level1Content")) level_ = "LevelContent/Level1Content";
  rebuild_view();
}

EditorWindow::~EditorWindow() {
  // Undone in reverse order: the backends go before the ImGui context they use. The window and
  // renderer are members, so they outlive this body and the OpenGL context is still there for the
  // shutdown.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

// The pointer is good until the next rebuild_view, which replaces the world; keep the path instead
// and ask again.
SceneObject* EditorWindow::live(const std::string& path) const {
  return path.empty() ? nullptr : app_.scenes().find_path(path, true);
}

std::string EditorWindow::title() const {
  // modified() compares whole documents, so undoing back to the saved state takes the star away
  // again.
  return "Fireline editor: " + scene_ + (document_.modified() ? " *" : "") + " (" + document_.file().string() + ")";
}

std::string EditorWindow::question() const {
  switch (question_) {
    case Question::close:
      return "Save the changes to " + scene_ + " before closing?";
    case Question::reload:
      return document_.file().string() + " was changed outside the editor. Read it again and lose the changes here?";
    case Question::none:
      break;
  }
  return "";
}

void EditorWindow::select(const std::string& path, bool adding) {
  // While a reference is being chosen, a click on an object answers that choice and leaves the
  // selection alone. A click on nothing goes to the selection and keeps the choice open.
  if (!choosing_ || path.empty()) {
    selection_.pick(path, adding);
    return;
  }
  // The exchange clears choosing_ first, so one choice takes one click.
  choose_reference(*std::exchange(choosing_, std::nullopt), path);
}

void EditorWindow::choose_reference(const ReferenceChoice& c, const std::string& path) {
  Json value = Json(path);
  // set_field replaces the whole value, so a list is copied and extended: ["A"] with B chosen is
  // written as ["A", "B"]. When the file gives no list, the new one holds just the chosen path.
  if (c.list) {
    const Json* list = document_.field(c.object, c.component, c.field);
    value = list && list->is_array() ? *list : Json::array();
    value.push_back(path);
  }
  edit([=, this] { document_.set_field(c.object, c.component, c.field, value); });
}

// Counts from 1 in file order, so the second child of LevelContent gives 2. The answer is 0 when
// the level shown is not among them.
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

// Where new and pasted objects go. When level_ names nothing in the document this is "", the top
// of the scene.
std::string EditorWindow::level_root() const { return document_.object(level_) ? level_ : ""; }

// Changes what is looked at, not the document, so there is no undo step.
void EditorWindow::show_level(const std::string& content_path) {
  level_ = content_path;
  rebuild_view();
}

// The view is the document built into the running world, without stepping it: nothing moves.
void EditorWindow::rebuild_view() {
  drag_.reset();  // it holds an object of the world about to be rebuilt
  // The world is built from the document's current text, unsaved changes included, and not from
  // the file on disk.
  app_.scenes().library().add_inline(scene_, document_.text());
  app_.scenes().load(scene_);
  // Carries out the load now, so that the lookups below find the new objects and not the old ones.
  app_.scenes().apply_pending_load();
  // The level shown: its content and its level object (start spot, layout, ride).
  if (SceneObject* content = live(level_)) activate_all(*content);
  if (SceneObject* level = level_.empty() ? nullptr : live(level_of_content(level_))) activate_all(*level);
  // Made after every load because the eye is not in the document. Its high priority ranks it above
  // scene cameras with a lower one.
  SceneObject& eye = app_.scenes().create_object(kEditorCamera);
  eye.add_component<Camera>().priority = 1000;
}

// Panels draw while they walk the document, so edits wait until the walk is over.
void EditorWindow::edit(std::function<void()> e) { pending_.push_back(std::move(e)); }

// Runs what edit() queued, then brings selection and view in line with the result. A refused edit
// does not stop those after it.
void EditorWindow::apply_edits() {
  if (pending_.empty()) return;
  // The queue is taken out before it is walked. An edit may queue another, as select() does while
  // a reference is being chosen, and that one lands in the fresh queue for the next call.
  for (auto& e : std::exchange(pending_, {})) {
    try {
      // Cleared before the edit runs, so an edit can leave a message of its own, as the reload in
      // watch_file does.
      status_.clear();
      e();
    } catch (const SceneError& err) {
      status_ = err.what();
    }
  }
  // An undo, a removal or a reload can take away selected objects, so the selection is checked
  // against the document first.
  selection_.keep_existing(document_);
  rebuild_view();
}

// On the grid, in front of the camera; a new object never lands inside what is selected (a
// soldier's wave would count a drum as one of its soldiers).
void EditorWindow::add_object(const ObjectTemplate& piece) {
  // Worked out now, 8 units ahead of the camera, so the spot does not shift if the camera moves
  // before the edit runs.
  const Vec3 ahead = camera_.position + camera_.rotation.rotate({0, 0, 8});
  edit([=, this] {
    const Json placed = place(piece, app_.scenes().library(), snap(ahead.x, snapping_.grid), snap(ahead.z, snapping_.grid));
    select(document_.add(level_root(), placed));
  });
}

// Runs at once and not through the queue, so it catches the error itself, and draw_question can
// ask straight afterwards whether the document is still modified.
void EditorWindow::save() {
  try {
    document_.save();
    status_ = "saved " + document_.file().string();
  } catch (const SceneError& err) {
    status_ = err.what();
  }
}

void EditorWindow::copy() {
  // The clipboard holds copies of the JSON, children included, so it outlasts the originals.
  // Copying with nothing selected empties it.
  clipboard_.clear();
  for (auto& path : selection_.outermost())
    if (const Json* o = document_.object(path)) clipboard_.push_back(*o);
  status_ = clipboard_.empty() ? "nothing selected to copy" : "copied " + std::to_string(clipboard_.size()) + " objects";
}

void EditorWindow::paste() {
  if (clipboard_.empty()) return;
  // Takes its own copy of the clipboard, so a later copy() cannot change what this paste adds. If
  // one object is refused, as_one refuses them all and the selection stays as it was.
  edit([this, objects = clipboard_] {
    std::vector<std::string> made;
    document_.as_one([&] {
      for (auto& o : objects) made.push_back(document_.add(level_root(), o));
    });
    selection_.take(made, false);
  });
}

// The file as someone else left it: read again at once when nothing here is unsaved, else asked.
void EditorWindow::watch_file() {
  // The tests run from cheap to dear: the disk is asked on every 30th frame, and not while a
  // question is open.
  if (++frames_ % kFileCheckFrames || question_ != Question::none || !document_.changed_on_disk()) return;
  if (document_.modified()) {
    question_ = Question::reload;
    return;
  }
  edit([this] {
    document_.reload();
    // Set after the reload, so a file that cannot be read shows its error and not this message.
    status_ = "read " + document_.file().string() + " again: it was changed outside the editor";
  });
}

void EditorWindow::handle(const SDL_Event& e) {
  // ImGui sees each event first, even while a question is open, because the popup's own buttons
  // depend on it.
  ImGui_ImplSDL2_ProcessEvent(&e);
  const ImGuiIO& io = ImGui::GetIO();
  if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
    // Closing with unsaved changes only raises the question; the answer in draw_question decides
    // whether running_ ends.
    if (document_.modified())
      question_ = Question::close;
    else
      running_ = false;
  }
  if (question_ != Question::none) return;  // the question takes every key and click
  if (e.type == SDL_MOUSEMOTION && (e.motion.state & SDL_BUTTON_RMASK)) {
    // A fifth of a degree per pixel: dragging 100 pixels to the right turns the view by 20. Pitch
    // stops at 89 degrees either way, short of looking straight up or down.
    yaw_ += static_cast<float>(e.motion.xrel) * 0.2f;
    pitch_ = std::clamp(pitch_ + static_cast<float>(e.motion.yrel) * 0.2f, -89.0f, 89.0f);
  }
  if (e.type == SDL_MOUSEMOTION && drag_)
    drag_->drag_to(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), snapping_);
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && !io.WantCaptureMouse &&
      !over_panel(static_cast<float>(e.button.x), static_cast<float>(e.button.y)))
    pointer_down(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
  // Not limited to the view, so a drag or a box that started there also ends when the button is
  // let go over a panel.
  if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT)
    pointer_up(static_cast<float>(e.button.x), static_cast<float>(e.button.y), (SDL_GetModState() & KMOD_SHIFT) != 0);
  // While an ImGui text field has the keyboard, letters and Delete belong to the field and not to
  // the scene.
  if (e.type == SDL_KEYDOWN && !io.WantCaptureKeyboard)
    handle_key(e.key.keysym.sym, (e.key.keysym.mod & KMOD_CTRL) != 0);
}

// A handle under the pointer starts a drag; elsewhere the press is a click or the corner of a box.
void EditorWindow::pointer_down(float x, float y) {
  if (SceneObject* o = live(selected())) {
    const Vec3 rotation = selected_rotation();
    // handle_at gives the axis from 0, or a negative number when no handle is under the pointer.
    // Only the primary selection has handles to hit.
    if (int axis = handle_at(camera_, *o, handle_mode_, rotation, x, y); axis >= 0) {
      drag_.emplace(camera_, *o, handle_mode_, axis, rotation, x, y);
      return;
    }
  }
  // Left unset when a drag starts, which is how pointer_up tells the two kinds of press apart.
  box_from_ = {x, y};
}

void EditorWindow::pointer_up(float x, float y, bool adding) {
  if (drag_) {
    // Taken out of drag_ so the gesture is over whatever follows. The copy goes into the edit,
    // which runs after this call has returned.
    const HandleDrag done = *std::exchange(drag_, std::nullopt);
    // A handle pressed and let go without a change makes no undo step, and does not count as a
    // click either.
    if (!done.changed()) return;
    const std::string primary = selected();
    const std::vector<std::string> others = selection_.outermost();
    edit([=, this] {
      const Vec3 v = done.value();
      document_.as_one([&] {
        // Rotation and scale apply to the primary object alone; the return skips the move below.
        if (done.mode() == HandleMode::rotate) return document_.set_rotation(primary, v);
        if (done.mode() == HandleMode::scale) return document_.set_scale(primary, v);
        // A move takes the rest of the selection the same way.
        const Vec3 by = v - done.start();
        for (auto& path : others)
          if (path == primary)
            document_.set_position(path, v);
          else if (const Json* o = document_.object(path))
            document_.set_position(path, vec3_of(o->value("position", Json()), {}) + by);
      });
    });
    return;
  }
  // No box was begun when the press landed on a panel, so this release means nothing to the scene.
  if (!box_from_) return;
  const auto [x0, y0] = *std::exchange(box_from_, std::nullopt);
  // The limit is inclusive on each axis: from (100, 100), a release at (104, 97) is a click and
  // one at (105, 100) draws a box. The click is judged where the press was.
  if (std::abs(x - x0) <= kClickSlop && std::abs(y - y0) <= kClickSlop) {
    // A part of what a template stamped selects the object written in the file.
    SceneObject* hit = pick(app_.scenes().roots(), ray_through(camera_, x0, y0));
    while (hit && !document_.object(hit->path())) hit = hit->parent();
    // With Shift held, a click on empty ground leaves the selection alone; without it the empty
    // path is selected.
    if (hit || !adding) select(hit ? hit->path() : "", adding);
    return;
  }
  // Objects are tested by the point they stand at, not by their shape.
  std::vector<PlacedObject> objects;
  for (auto& o : document_.json()["objects"]) placed_objects(o, o.value("name", ""), app_.scenes(), objects);
  selection_.take(inside_box(camera_, objects, x0, y0, x, y), adding);
  // Reduced again after any older selection has been merged in, because an object caught along
  // with its parent already moves and copies with it.
  selection_.take(selection_.outermost(), false);
}

// The keys down to the check on chosen work with nothing selected; those after it act on the
// selection.
void EditorWindow::handle_key(int key, bool ctrl) {
  if (ctrl && key == SDLK_s) save();
  if (key == SDLK_F5 && play_test_) {
    // Hands over the document's text as it stands, so the play test includes unsaved changes.
    play_test_(scene_, document_.text(), level_number());
    SDL_RaiseWindow(parts_->window.sdl());
  }
  if (ctrl && key == SDLK_z) edit([=, this] { document_.undo(); });
  if (ctrl && key == SDLK_y) edit([=, this] { document_.redo(); });
  if (ctrl && key == SDLK_v) paste();
  if (!ctrl && key == SDLK_1) handle_mode_ = HandleMode::move;
  if (!ctrl && key == SDLK_2) handle_mode_ = HandleMode::rotate;
  if (!ctrl && key == SDLK_3) handle_mode_ = HandleMode::scale;
  // Copied into the edits below, which then act on what was selected when the key went down.
  const std::vector<std::string> chosen = selection_.outermost();
  if (chosen.empty() || !document_.object(selected())) return;
  if (!ctrl && key == SDLK_f) focus_selection();
  if (ctrl && key == SDLK_c) copy();
  if (ctrl && key == SDLK_d)
    edit([=, this] {
      std::vector<std::string> made;
      document_.as_one([&] {
        for (auto& path : chosen) made.push_back(document_.duplicate(path));
      });
      // Outside as_one, so the copies become the selection only once the whole edit has been
      // accepted.
      selection_.take(made, false);
    });
  if (key == SDLK_DELETE)
    edit([=, this] {
      document_.as_one([&] {
        for (auto& path : chosen) document_.remove(path);
      });
      // Not reached when a removal is refused, so the selection then survives.
      selection_.clear();
    });
  Vec3 step;
  const float grid = snapping_.grid;
  // The arrows move along the parent's axes by one grid step, whichever way the camera faces.
  if (key == SDLK_LEFT) step = {-grid, 0, 0};
  if (key == SDLK_RIGHT) step = {grid, 0, 0};
  if (key == SDLK_UP) step = {0, 0, grid};
  if (key == SDLK_DOWN) step = {0, 0, -grid};
  if (key == SDLK_PAGEUP) step = {0, grid, 0};
  if (key == SDLK_PAGEDOWN) step = {0, -grid, 0};
  const float turn = key == SDLK_r && !ctrl ? snapping_.angle : 0;
  // Leaves for keys that were dealt with above and for a step size of 0, which would otherwise
  // queue an edit that changes nothing.
  if (step == Vec3{} && turn == 0) return;
  edit([=, this] {
    document_.as_one([&] {
      for (auto& path : chosen) {
        // Points into the document, which the setters change. One key gives either a step or a
        // turn, so nothing is read through it after a setter has run.
        const Json& o = *document_.object(path);
        if (!(step == Vec3{})) document_.set_position(path, vec3_of(o.value("position", Json()), {}) + step);
        if (turn != 0) {
          Vec3 r = vec3_of(o.value("rotation", Json()), {});
          // Lands on a multiple of the step: with a step of 15, a heading of 30 goes to 45.
          r.y = snap(r.y + turn, turn);
          document_.set_rotation(path, r);
        }
      }
    });
  });
}

void EditorWindow::fly(float dt) {
  // Set before the early return, so a turn made with the mouse shows even while the keyboard
  // belongs to a text field.
  camera_.rotation = Quat::from_euler_degrees({pitch_, yaw_, 0});
  // Ctrl marks a shortcut: without this test, Ctrl+S would save and also fly backwards.
  if (ImGui::GetIO().WantCaptureKeyboard || (SDL_GetModState() & KMOD_CTRL) || question_ != Question::none) return;
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  // 12 units a second, or 40 with the left Shift: at 60 frames a second, 0.2 or about 0.67 per
  // frame. Keys held together add up, so W with D is faster than W alone.
  const float speed = (keys[SDL_SCANCODE_LSHIFT] ? 40.0f : 12.0f) * dt;
  const Vec3 forward = camera_.rotation.rotate({0, 0, 1}), right = camera_.rotation.rotate({1, 0, 0});
  if (keys[SDL_SCANCODE_W]) camera_.position += forward * speed;
  if (keys[SDL_SCANCODE_S]) camera_.position -= forward * speed;
  if (keys[SDL_SCANCODE_D]) camera_.position += right * speed;
  if (keys[SDL_SCANCODE_A]) camera_.position -= right * speed;
  // Straight up and down the world's y axis, while W and S follow the camera's pitch.
  if (keys[SDL_SCANCODE_E]) camera_.position += Vec3{0, speed, 0};
  if (keys[SDL_SCANCODE_Q]) camera_.position -= Vec3{0, speed, 0};
}

// The selection's middle straight ahead, far enough back that all of it is in view.
void EditorWindow::focus_selection() {
  std::vector<Vec3> places;
  for (auto& path : selection_.paths())
    if (SceneObject* o = live(path)) places.push_back(o->transform.position());
  if (places.empty()) return;
  Vec3 lo = places[0], hi = places[0];
  for (auto& p : places) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  const Vec3 centre = (lo + hi) * 0.5f;
  // Half the diagonal of the box around the positions. A single object would give 0, so at least 2
  // is used and the camera stays clear of it.
  const float radius = std::max((hi - lo).length() / 2, 2.0f);
  // The distance at which the radius fills half the view angle, plus a margin of 2. With a radius
  // of 2 and a 60 degree view that is 2 / 0.577 + 2, about 5.5.
  const float distance = radius / std::tan(camera_.field_of_view * 0.5f * 3.14159265f / 180) + 2;
  // Taken from pitch and yaw because fly() updates camera_.rotation later in the frame. The
  // direction of view is kept; just the position changes.
  const Vec3 forward = Quat::from_euler_degrees({pitch_, yaw_, 0}).rotate({0, 0, 1});
  camera_.position = centre - forward * distance;
}

// Over the view, under the panels: spots (way points, starts) as small diamonds, and the routes
// the selected object's lists of references make, joined in order.
void EditorWindow::draw_spots_and_routes() {
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  std::function<void(const SceneObject&)> mark = [&](const SceneObject& o) {
    // An inactive object ends the walk for everything below it, so levels that are not shown add
    // no marks.
    if (!o.active_self()) return;
    if (auto p = is_spot(o) ? to_screen(camera_, o.transform.position()) : std::nullopt)
      draw->AddQuadFilled({p->x, p->y - 6}, {p->x + 6, p->y}, {p->x, p->y + 6}, {p->x - 6, p->y}, kSpotColor);
    for (auto& child : o.children()) mark(*child);
  };
  for (auto& root : app_.scenes().roots()) mark(*root);
  if (box_from_) {
    const ImVec2 to = ImGui::GetMousePos();
    // The same limit as in pointer_up, so a box appears only once letting go would select by it.
    if (std::abs(to.x - (*box_from_)[0]) > kClickSlop || std::abs(to.y - (*box_from_)[1]) > kClickSlop)
      draw->AddRect({(*box_from_)[0], (*box_from_)[1]}, to, kBoxColor, 0, 0, 1.5f);
  }

  const Json* o = document_.object(selected());
  if (!o || !o->contains("components")) return;
  for (auto& c : o->at("components")) {
    const ComponentType* type = ComponentType::find(c.value("type", ""));
    if (!type) continue;
    for (auto& field : type->fields()) {
      ReferenceKind ref;
      // Only lists make a route; a field that holds a single reference is skipped.
      if (!c.contains(field.name) || !reference_kind(field.kind(), ref) || !ref.list) continue;
      std::vector<ImVec2> route;
      // An entry that names no live object or has no place on screen is left out and its
      // neighbours are joined: A, B, C without B draws A to C.
      for (auto& path : c[field.name])
        if (SceneObject* at = path.is_string() ? live(path.get<std::string>()) : nullptr)
          if (auto p = to_screen(camera_, at->transform.position())) route.push_back({p->x, p->y});
      draw->AddPolyline(route.data(), static_cast<int>(route.size()), kSpotColor, ImDrawFlags_None, 2);
    }
  }
}

// Lines on the ground every grid step around the point below the view's middle, a brighter one
// every ten; a line is drawn only where both its ends are in front of the camera.
void EditorWindow::draw_grid() {
  // A snap step under 0.25 would crowd the view with lines, so the spacing falls back to 1.
  const float step = snapping_.grid >= 0.25f ? snapping_.grid : 1;
  const Ray ahead = ray_through(camera_, camera_.width / 2.0f, camera_.height / 2.0f);
  Vec3 centre = camera_.position;
  // Follows the view's middle down to height 0: from 25 up with a direction of -0.5 in y, that is
  // 50 along the ray. A view that is level or looks up has no near ground point, so the camera's
  // own position is used.
  if (ahead.direction.y < -0.05f) centre = ahead.origin + ahead.direction * (-ahead.origin.y / ahead.direction.y);
  constexpr int kLines = 40;
  // Half the width covered: a spacing of 1 reaches 20 to each side, which makes 41 lines in each
  // direction.
  const float span = step * kLines / 2;
  // Snapped to the spacing, so the lines stay fixed to the ground while the camera moves over it.
  const float cx = snap(centre.x, step), cz = snap(centre.z, step);
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  for (int i = -kLines / 2; i <= kLines / 2; ++i) {
    const bool major = static_cast<int>(std::lround((cx + i * step) / step)) % 10 == 0;
    for (int along = 0; along < 2; ++along) {
      const float offset = (along ? cz : cx) + i * step;
      Vec3 a = along ? Vec3{cx - span, 0, offset} : Vec3{offset, 0, cz - span};
      Vec3 b = along ? Vec3{cx + span, 0, offset} : Vec3{offset, 0, cz + span};
      auto pa = to_screen(camera_, a), pb = to_screen(camera_, b);
      if (pa && pb) draw->AddLine({pa->x, pa->y}, {pb->x, pb->y}, major ? kGridMajorColor : kGridColor);
    }
  }
}

void EditorWindow::draw_handles() {
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  // Other selected objects get a ring; handles are drawn for the primary one alone.
  for (auto& path : selection_.paths())
    if (SceneObject* o = live(path); o && path != selected())
      if (auto p = to_screen(camera_, o->transform.position())) draw->AddCircle({p->x, p->y}, 8, kSpotColor, 0, 2);
  SceneObject* o = live(selected());
  if (!o) return;
  // The document does not change until the button is let go, so during a rotation the handles
  // follow the drag's value.
  const Vec3 rotation = drag_ && drag_->mode() == HandleMode::rotate ? drag_->value() : selected_rotation();
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<ImVec2> points;
    for (auto& p : handle_outline(camera_, *o, handle_mode_, axis, rotation)) points.push_back({p.x, p.y});
    // Has to come before front() and back(), which need at least one point.
    if (points.empty()) continue;
    const ImU32 colour = kAxisColors[axis];
    if (handle_mode_ == HandleMode::rotate) {
      draw->AddPolyline(points.data(), static_cast<int>(points.size()), colour, ImDrawFlags_None, 3);
      continue;
    }
    const ImVec2 tip = points.back();
    draw->AddLine(points.front(), tip, colour, 3);
    // The end of the line tells the modes apart: a disc for moving, a square for scaling.
    if (handle_mode_ == HandleMode::move)
      draw->AddCircleFilled(tip, 6, colour);
    else
      draw->AddRectFilled({tip.x - 5, tip.y - 5}, {tip.x + 5, tip.y + 5}, colour);
  }
}

// Read from the file in degrees, so an edit starts from the numbers written there and not from
// angles worked back out of the live rotation.
Vec3 EditorWindow::selected_rotation() const {
  const Json* o = document_.object(selected());
  return o ? vec3_of(o->value("rotation", Json()), {}) : Vec3{};
}

bool EditorWindow::frame() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  // Edits from this frame's events are applied before drawing, so the panels already show the
  // changed document.
  apply_edits();
  watch_file();
  fly(kFrameSeconds);
  // Refreshed before the panels and overlays, which place themselves by the camera's width and
  // height.
  camera_.width = parts_->window.width();
  camera_.height = parts_->window.height();
  if (SceneObject* eye = app_.scenes().find_path(kEditorCamera, true)) {
    eye->transform.local_position = camera_.position;
    eye->transform.local_rotation = camera_.rotation;
    eye->get_component<Camera>()->field_of_view = camera_.field_of_view;
  }
  // The window title is set only when the text differs from the last one shown.
  if (std::string t = title(); t != shown_title_) SDL_SetWindowTitle(parts_->window.sdl(), (shown_title_ = t).c_str());
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  // Grid, spots and handles share ImGui's background list, where later shapes cover earlier ones,
  // so handles end up above the grid.
  draw_grid();
  draw_panels();
  draw_spots_and_routes();
  draw_handles();
  ImGui::Render();
  // The panels have finished walking the document, so the edits they queued can change it now.
  apply_edits();
  // The world is drawn first and ImGui over it; the other order would paint the scene over the
  // panels.
  parts_->renderer.draw(app_.scenes(), {}, camera_.width, camera_.height, FrameView{});
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  parts_->window.swap();
  return running_;
}

// Returns 0 when the window is closed, 4 when it cannot be made and 1 when the scene fails to
// open. Errors from queued edits do not get this far, since apply_edits shows them in the status
// line.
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
