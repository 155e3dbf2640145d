#pragma once
// What the windowed renderer draws: a simple mesh or a model per object, and the cameras. All are
// plain data, so scenes load and run the same without a window.
#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/mesh_shape.h"
#include "engine/render/model.h"

namespace fl {

class SceneManager;
class SceneObject;

class MeshRenderer : public Component, public MeshSource {
 public:
  std::string mesh = "box";  // a name in the table of mesh shapes
  Color color{0.7f, 0.7f, 0.7f, 1};
  const std::string& mesh_name() const override { return mesh; }
  // A model of assets/models (`soldier`, `guns/rifle`) drawn instead of the mesh, with its own
  // materials; and a material of assets/materials for the mesh (its colour tints it). Both are
  // checked when the scene loads.
  std::string model;
  std::string material;
  // After dark the model's windows (its surfaces of material "glass") are lit from inside: drawn
  // with the material "window_lit". For houses; a truck's windscreen stays dark.
  bool lit_windows = false;
  // Models to choose from: the object takes one by its place in the scene (its path) as it is
  // created, as its `model`. Objects stamped from one template (soldiers) then do not all look
  // alike, and each looks the same every time.
  std::vector<std::string> variants;

  void on_create() override;
  static void describe(TypeBuilder<MeshRenderer>& t);
};

// The variant an object at `path` takes (FNV-1a of the path, so it holds across runs and builds).
size_t variant_for(const std::string& path, size_t count);

// Plays a model's animation clips on the MeshRenderer of its object, in game time. Switching
// clips blends from the pose the old one had reached.
class ClipPlayer : public Component {
 public:
  std::string clip = "idle";  // the clip playing; it loops unless started with PlayOnce
  float blend_seconds = 0.2f;
  float speed = 1;  // how fast clip time runs against game time

  void Play(const std::string& name);      // loops
  void PlayOnce(const std::string& name);  // holds its last pose (a fall, a reload)
  float clip_time() const { return time_; }
  // Turns one node of the model about its parent's up axis, over whatever the clip does (a tank's
  // turret); a later call replaces the turn, 0 degrees undoes it.
  void turn_node(const std::string& node, float degrees);
  // The model's pose now; the rest pose where the model lacks the clip.
  Pose pose(const Model& model) const;

  void on_frame() override;
  static void describe(TypeBuilder<ClipPlayer>& t);

 private:
  void start(const std::string& name, bool loop);
  bool loop_ = true;
  float time_ = 0;
  std::string previous_;
  bool previous_loop_ = true;
  float previous_time_ = 0;
  float since_switch_ = 1e9f;
  std::string turned_node_;
  float turn_degrees_ = 0;
};

// A camera looks along its object's forward axis. The renderer uses the enabled camera with the
// highest priority, so switching a mission camera on takes over the view.
class Camera : public Component {
 public:
  float field_of_view = 60;  // degrees, vertical
  int priority = 0;
  float zoom = 1;  // the field of view is multiplied by it (aiming narrows it)
  // Turns the picture only (a recoil kick, a shake): aim and everything the game reads of the
  // camera's object stay as they are.
  Quat view_offset;
  static void describe(TypeBuilder<Camera>& t);
};

// The camera the renderer uses, or null when no camera is on (menus).
Camera* active_camera(const SceneManager& scenes);
// Whether the object is the player or part of it (tag "Player" on it or a parent).
bool belongs_to_player(const SceneObject& object);

}  // namespace fl
