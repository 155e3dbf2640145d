#pragma once
// The frame's drawing gathered from the scene: every active MeshRenderer's meshes, grouped into
// batches (one mesh with one material at many places) so repeated meshes draw instanced; which of
// them move (their shadows are drawn again each frame); and the GPU copies of what they draw.
//
// Built-in meshes (builtin_meshes.h) get their textures laid in world space (repeating every
// material's `repeat_metres`), so a stretched box is not stretched texture. Models bring their
// own uvs. A model's distance LOD (distance_lod.h) is chosen where collect() picks its meshes.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/matrix.h"
#include "engine/render/sdl/gpu_assets.h"
#include "engine/render/sdl/skinned_meshes.h"

namespace fl {

class SceneManager;
class MaterialLibrary;
class MeshRenderer;
struct Material;
struct WorldLight;

// One draw: a mesh with one material, at one or more places.
struct Batch {
  const GpuMesh* mesh = nullptr;
  const Material* material = nullptr;
  bool world_uv = false;
  bool player = false;    // the player's own (the first-person gun): drawn last, over the scene
  bool moving = false;    // lately moved or posed otherwise: drawn into the sun's picture each frame
  bool mirrored = false;  // placed with a negative scale: its faces turn the other way round
  std::vector<InstanceData> instances;
};

// The ball around one instance of a mesh, in the world.
struct Ball {
  Vec3 centre;
  float radius;
};
Ball bounds_of(const GpuMesh& mesh, const InstanceData& instance);

class SceneBatches {
 public:
  SceneBatches();
  ~SceneBatches();
  SceneBatches(const SceneBatches&) = delete;
  SceneBatches& operator=(const SceneBatches&) = delete;

  // Once a frame: the batches of what is on now, lit by `light`. Unknown meshes, models and
  // materials are logged once each and left out.
  void collect(const SceneManager& scenes, const WorldLight& light);
  const std::vector<Batch>& batches() const { return batches_; }

 private:
  // Whether the model's pose changed since the last frame, and whether the object or its pose
  // changed within the last kStillFrames frames; notes both.
  struct Movement {
    bool pose_changed, moving;
  };
  Movement movement(const MeshRenderer& mr, const Mat4& world, const std::vector<Mat4>& pose);
  const GpuMesh& mesh_of(const ModelPrimitive& p);
  void add(const GpuMesh& mesh, const Material* material, bool world_uv, bool player, bool moving, const Mat4& model,
           const Color& tint);
  void report(const std::string& what);
  const Material* material_of(const std::string& name);
  // The library's material of the primitive's name, else the one its model file gives.
  const Material* material_of(const ModelPrimitive& primitive);

  std::vector<Batch> batches_;
  const MaterialLibrary* materials_ = nullptr;  // this frame's; null when the library does not load
  std::map<std::tuple<const GpuMesh*, const Material*, bool, bool, bool>, size_t> batch_of_;  // this frame's
  std::map<std::string, GpuMesh> builtin_;
  std::map<const ModelPrimitive*, GpuMesh> model_meshes_;
  std::vector<std::shared_ptr<const Model>> held_;  // the models whose primitives are uploaded
  SkinnedMeshes skinned_;
  struct Motion {
    Mat4 world;
    std::vector<Mat4> pose;  // the model's node matrices
    int still_frames = 0;
    unsigned seen = 0;  // the frame it was last drawn in
  };
  static constexpr int kStillFrames = 30;
  std::unordered_map<const MeshRenderer*, Motion> motion_;
  unsigned frame_ = 0;
  std::set<std::string> reported_;  // names already logged as unknown or broken
};

}  // namespace fl
