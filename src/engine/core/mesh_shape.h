#pragma once
// The engine's unit meshes by name, one table for the renderer that draws them and the colliders
// that fit a box around them. Capsules stand 2 tall, cylinders 1; the plane is 10 by 10.
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace fl {

struct MeshShape {
  std::string_view name;
  Vec3 half_extents;
};

// The shape of a mesh name; a name the table lacks is drawn and fitted as the box.
const MeshShape& mesh_shape(std::string_view name);

// What gives an object its visible mesh (the MeshRenderer), so colliders can fit it without
// knowing the renderer.
class MeshSource {
 public:
  virtual const std::string& mesh_name() const = 0;

 protected:
  ~MeshSource() = default;
};

}  // namespace fl
