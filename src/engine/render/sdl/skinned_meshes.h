#pragma once
// Skinned models are posed on the CPU, once a frame for the scene and the sun's picture alike
// (software GL skins slowly, and would skin in every pass): each object keeps its own copy of
// each skinned primitive, posed anew only when its pose changed.
#include <map>
#include <utility>
#include <vector>

#include "engine/render/sdl/gpu_assets.h"

namespace fl {

class MeshRenderer;

class SkinnedMeshes {
 public:
  SkinnedMeshes() = default;
  ~SkinnedMeshes();
  SkinnedMeshes(const SkinnedMeshes&) = delete;
  SkinnedMeshes& operator=(const SkinnedMeshes&) = delete;

  // The object's copy of the primitive, posed by `joints` when the pose changed (or it is new);
  // noted as drawn in `frame`.
  const GpuMesh& posed(const MeshRenderer& owner, const ModelPrimitive& primitive, const std::vector<Mat4>& joints,
                       bool pose_changed, unsigned frame);
  // Lets go of the copies not drawn in `frame` (their objects went or stopped drawing).
  void release_unused(unsigned frame);

 private:
  struct Posed {
    GpuMesh mesh;
    unsigned seen = 0;  // the frame it was last drawn in
  };
  std::map<std::pair<const MeshRenderer*, const ModelPrimitive*>, Posed> meshes_;
  std::vector<ModelVertex> vertices_;  // room for posing, kept between frames
};

}  // namespace fl
