/*
 * Finds a mesh's half extents by scanning a small fixed table; the box must stay first, since
 * unknown names fall back to entry 0.
 */
#include "engine/core/mesh_shape.h"

#include <array>

namespace fl {

namespace {
constexpr std::array<MeshShape, 5> kShapes{{
    {"box", {0.5f, 0.5f, 0.5f}},
    {"sphere", {0.5f, 0.5f, 0.5f}},
    {"cylinder", {0.5f, 0.5f, 0.5f}},
    {"capsule", {0.5f, 1, 0.5f}},
    {"plane", {5, 0.01f, 5}},
}};
}  // namespace

const MeshShape& mesh_shape(std::string_view name) {
  for (auto& s : kShapes)
    if (s.name == name) return s;
  return kShapes[0];
}

}  // namespace fl
