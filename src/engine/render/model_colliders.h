#pragma once
// ModelColliders: a model's own collision boxes (its `col_` nodes) as the object's solid shape.
// Each box becomes a BoxCollider on a child object of the same layer when the object is created,
// so a building collides by its walls, floors, stairs and roof, and doors and windows stay open;
// the navigation mesh and every ray see the same boxes. The model is the one the object's
// MeshRenderer draws.
#include "engine/core/component_type.h"

namespace fl {

class ModelColliders : public Component {
 public:
  static void describe(TypeBuilder<ModelColliders>& t);

 protected:
  void on_create() override;
};

}  // namespace fl
