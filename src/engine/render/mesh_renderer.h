#pragma once
// What the windowed renderer draws: a simple mesh per object and the cameras. Both are plain
// data, so scenes load and run the same without a window.
#include <string>

#include "engine/core/component_type.h"

namespace fl {

class MeshRenderer : public Component {
 public:
  std::string mesh = "box";  // box, sphere, cylinder, capsule, plane
  Color color{0.7f, 0.7f, 0.7f, 1};
  static void describe(TypeBuilder<MeshRenderer>& t);
};

// A camera looks along its object's forward axis. The renderer uses the enabled camera with the
// highest priority, so switching a mission camera on takes over the view.
class Camera : public Component {
 public:
  float field_of_view = 60;  // degrees, vertical
  int priority = 0;
  float zoom = 1;  // the field of view is multiplied by it (aiming narrows it)
  static void describe(TypeBuilder<Camera>& t);
};

}  // namespace fl
