#include "engine/render/mesh_renderer.h"

namespace fl {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh);
  t.field("color", &MeshRenderer::color);
}
FL_REGISTER_COMPONENT(MeshRenderer)

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("field_of_view", &Camera::field_of_view);
  t.field("priority", &Camera::priority);
  t.field("zoom", &Camera::zoom);
}
FL_REGISTER_COMPONENT(Camera)

}  // namespace fl
