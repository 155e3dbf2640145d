/*
 * Skins each object's copy of a primitive through one shared vertex buffer before uploading it,
 * and frees copies whose last posed() call carried another frame number than release_unused()
 * gets.
 */
#include "engine/render/sdl/skinned_meshes.h"

namespace fl {

SkinnedMeshes::~SkinnedMeshes() {
  for (auto& [key, posed] : meshes_) release(posed.mesh);
}

const GpuMesh& SkinnedMeshes::posed(const MeshRenderer& owner, const ModelPrimitive& p, const std::vector<Mat4>& joints,
                                    bool pose_changed, unsigned frame) {
  Posed& posed = meshes_[{&owner, &p}];
  // A new copy has no pose yet, so it is skinned even when the caller reports no change.
  if (!posed.mesh.vao) {
    posed.mesh = upload_mesh(p);
    pose_changed = true;
  }
  if (pose_changed) {
    skin(p, joints, vertices_);
    update_vertices(posed.mesh, vertices_);
  }
  posed.seen = frame;
  return posed.mesh;
}

void SkinnedMeshes::release_unused(unsigned frame) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.seen == frame) {
      ++it;
    } else {
      release(it->second.mesh);
      it = meshes_.erase(it);
    }
  }
}

}  // namespace fl
