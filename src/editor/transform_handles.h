#pragma once
// The selected object's on-screen handles: three arrows that move it along its parent's axes,
// three rings that turn it by the angles the scene file writes (degrees about z, then x, then y,
// so each ring turns one of them), and three bars that scale it along its own axes. A drag snaps
// what it changes: a coordinate to the grid, an angle to the angle step, a scale to the scale step.
#include <vector>

#include "editor/view_pick.h"

namespace fl {
class SceneObject;
}

namespace fl::editor {

enum class HandleMode { move, rotate, scale };

struct Snapping {
  float grid = 1;      // metres
  float angle = 15;    // degrees
  float scale = 0.1f;  // of the object's size
};

// How long the handles are in the world (and the rings' radius), so they show the same size on
// screen however far the object is.
float handle_length(const ViewCamera& camera, const SceneObject& object);

// Handle `axis` (0 x, 1 y, 2 z) on screen: the line from the object's centre to the tip for move
// and scale, a closed ring for rotate. Empty when it is behind the camera. `euler_degrees` is the
// object's rotation as the file writes it.
std::vector<Vec3> handle_outline(const ViewCamera& camera, const SceneObject& object, HandleMode mode, int axis,
                                 const Vec3& euler_degrees);
// The handle under the pixel; -1 for none.
int handle_at(const ViewCamera& camera, const SceneObject& object, HandleMode mode, const Vec3& euler_degrees, float x,
              float y);

// One drag of a handle. The object's local transform follows the pointer as it goes, so the view
// shows the change; value() is what to write into the scene when the button comes up.
class HandleDrag {
 public:
  HandleDrag(const ViewCamera& camera, SceneObject& object, HandleMode mode, int axis, const Vec3& euler_degrees,
             float x, float y);
  void drag_to(float x, float y, const Snapping& snapping);

  HandleMode mode() const { return mode_; }
  // The local position, the rotation in degrees or the scale, as the drag has left it.
  const Vec3& value() const { return value_; }
  const Vec3& start() const { return start_; }
  bool changed() const { return !(value_ == start_); }

 private:
  SceneObject& object_;
  HandleMode mode_;
  int axis_;
  Vec3 start_, value_;
  Vec3 screen_centre_, screen_axis_;  // for move and scale: the handle on screen, centre to tip
  float length_, pointer_x_, pointer_y_;
  // For rotate: the ring on screen a degree a point, where the pointer was on it, how far it turned.
  std::vector<Vec3> ring_;
  float last_degrees_ = 0, turned_ = 0;
  float ring_degrees(float x, float y) const;
};

}  // namespace fl::editor
