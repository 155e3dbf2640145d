#pragma once
// `fireline edit SCENE`: the scene in a window with a free-flying camera, an object tree and an
// inspector (Dear ImGui), editing a SceneDocument.
//
// Controls: hold the right button and move the mouse to look, W A S D to fly (Q down, E up,
// Shift faster); a left click picks the object under the pointer, Shift-click adds it to the
// selection (or takes it out), and a box dragged over the view selects what stands in it. The
// handles move, turn or scale the object picked last (1, 2, 3 choose which; a move takes every
// selected object along), snapped to the grid, the angle step or the scale step. The arrows and
// Page Up/Down nudge the selection one grid step, R turns it one angle step about the vertical,
// F brings it into view. Ctrl+S saves, Ctrl+Z undoes, Ctrl+Y redoes, Ctrl+D duplicates, Ctrl+C
// copies, Ctrl+V pastes at the root of the level shown, Delete deletes; a node of the tree dragged
// onto another goes under it, and the field above the tree finds objects by name. A reference
// field is chosen from a list of the objects that fit it, or its "click" button takes the next
// object clicked (view or tree). Spots (way points, starts) show as diamonds, the selected
// object's routes as lines, the grid on the ground. F5 play-tests the scene as it stands (saved or
// not) and comes back to the editor as it was. Closing with unsaved changes asks first; a file
// changed on disk is read again (after asking, when there are changes here).
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/object_templates.h"
#include "editor/reference_choices.h"
#include "editor/scene_document.h"
#include "editor/selection.h"
#include "editor/transform_handles.h"
#include "editor/view_pick.h"

union SDL_Event;

namespace fl {
class Application;
class SceneObject;
}  // namespace fl

namespace fl::editor {

// Plays the scene given as its file's text, at level `level` (1..) of a mission scene, 0 for none;
// returns when the play-test ends.
using PlayTest = std::function<void(const std::string& scene, const std::string& text, int level)>;

class EditorWindow {
 public:
  // Shows `scene` (the document's scene name) through `app`. Throws WindowError without a window.
  EditorWindow(Application& app, SceneDocument document, std::string scene, bool hidden, PlayTest play_test = {});
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // Handles waiting events and draws one frame; false once the window is closed.
  bool frame();

  SceneDocument& document() { return document_; }
  const std::string& selected() const { return selection_.primary(); }
  const Selection& selection() const { return selection_; }
  const ViewCamera& camera() const { return camera_; }
  // The last refusal or what the last save did, as the status line shows it.
  const std::string& status() const { return status_; }
  // The question on screen ("" for none): closing with unsaved changes, or a file changed on disk.
  std::string question() const;
  // The window's title: the scene, its file, and a star while there are unsaved changes.
  std::string title() const;
  // The level of a mission scene shown (a child of LevelContent), "" for none.
  void show_level(const std::string& content_path);
  // What the add menu does: the piece at the root of the level shown, in front of the camera.
  void add_object(const ObjectTemplate& piece);
  // The panels as last drawn, in pixels: left, top, right, bottom.
  const std::vector<std::array<float, 4>>& panels() const { return panels_; }

 private:
  struct Parts;
  enum class Question { none, close, reload };
  struct ReferenceChoice {
    std::string object, component, field;
    bool list = false;  // a list of references: the chosen object is added to it
  };

  // editor_window.cpp: events, the view and the frame.
  void handle(const SDL_Event& e);
  void handle_key(int key, bool ctrl);  // an SDL key code
  void pointer_down(float x, float y);
  void pointer_up(float x, float y, bool adding);
  void fly(float dt);
  void focus_selection();
  void rebuild_view();
  void watch_file();
  void draw_spots_and_routes();
  void draw_grid();
  void draw_handles();
  // The selected object's rotation as the file writes it.
  Vec3 selected_rotation() const;
  SceneObject* live(const std::string& path) const;
  int level_number() const;
  // Where new and pasted objects go: the root of the level shown, else the top of the scene.
  std::string level_root() const;
  void save();
  void copy();
  void paste();

  // editor_panels.cpp: the panels and questions.
  void draw_panels();
  void draw_scene_panel();
  void draw_tree(const Json& object, const std::string& path);
  void draw_inspector();
  void draw_waves();
  void draw_question();
  void remember_panel();
  bool over_panel(float x, float y) const;

  // Queues an edit; a refusal shows in the status line and leaves the scene as it was.
  void edit(std::function<void()> e);
  void apply_edits();
  // Selects `path` (with `adding`, to the rest), or, while a reference field waits for its object,
  // sets that field to it.
  void select(const std::string& path, bool adding = false);
  void choose_reference(const ReferenceChoice& choice, const std::string& path);
  std::optional<std::string> choose_object(const std::string& id, const char* preview, const ReferenceKind& kind,
                                           bool parents = false);

  Application& app_;
  SceneDocument document_;
  std::string scene_, status_, level_;
  Selection selection_;
  ViewCamera camera_;
  float yaw_ = 0, pitch_ = 20;
  Snapping snapping_;
  HandleMode handle_mode_ = HandleMode::move;
  std::optional<HandleDrag> drag_;
  std::optional<std::array<float, 2>> box_from_;  // a left press on the view: a click or a box
  bool running_ = true;
  Question question_ = Question::none;
  std::optional<ReferenceChoice> choosing_;
  char object_filter_[128] = "";
  char search_[128] = "";
  std::vector<Json> clipboard_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::array<float, 4>> panels_;  // left, top, right, bottom
  std::string shown_title_;
  unsigned frames_ = 0;
  PlayTest play_test_;
  std::unique_ptr<Parts> parts_;
};

// Opens the editor on `scene` and runs it until the window closes; returns the exit status.
int run_editor(Application& app, const std::string& scene, PlayTest play_test);

}  // namespace fl::editor
