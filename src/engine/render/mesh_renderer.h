#pragma once
// What the windowed renderer draws: a simple mesh per object and the cameras. Both are plain
// data, so scenes load and run the same without a window.
#include <string>

#include "engine/core/component_type.h"
#include "engine/core/mesh_shape.h"

namespace fl {

class MeshRenderer : public Component, public MeshSource {
 public:
  std::string mesh = "box";  // a name in the table of mesh shapes
  Color color{0.7f, 0.7f, 0.7f, 1};
  const std::string& mesh_name() const override { return mesh; }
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
