#pragma once
// Models from glTF binary files, turned into the engine's left-handed frame (x negated, triangle
// winding reversed), and the poses of their node hierarchies under animation clips. Plain data:
// loading and posing work without a window; the renderer uploads what it draws.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material_library.h"
#include "engine/render/matrix.h"

namespace fl {

// A model file that cannot be used; the message names the file and the reason.
struct ModelError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ModelVertex {
  Vec3 position, normal;
  std::array<float, 4> tangent{1, 0, 0, 1};  // xyz and the bitangent's sign
  std::array<float, 2> uv{0, 0};
  std::array<std::uint16_t, 4> joints{0, 0, 0, 0};  // indices into the skin's joints
  std::array<float, 4> weights{0, 0, 0, 0};
  // Linear, multiplying the surface's colour: the ambient occlusion baked in by the asset scripts
  // (glTF COLOR_0); white where a model has none.
  std::array<float, 3> color{1, 1, 1};
};

struct ModelPrimitive {
  std::vector<ModelVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::string material;
  Material own_material;  // the file's own description of the surface (colour, roughness, pictures)

  // The library's material of that name (the game's own models), else the file's own (a model
  // made elsewhere). Throws MaterialError when the library's material is broken.
  const Material& surface(const MaterialLibrary& library) const;
};

// The primitive's vertices posed by the joints' matrices (`Model::joint_matrices`): each vertex,
// its normal and tangent moved by the weighted sum of its joints (a vertex with no weight stays).
void skin(const ModelPrimitive& primitive, const std::vector<Mat4>& joints, std::vector<ModelVertex>& out);

// Which way a primitive's triangles turn when seen from outside. A closed surface (every edge
// shared by two triangles running it in opposite directions) hides its back faces, so the
// renderer culls them; an open one (a sheet, a torn mesh) is drawn from both sides.
enum class Winding { Open, CounterClockwise, Clockwise };
Winding outward_winding(const ModelPrimitive& primitive);

struct NodePose {
  Vec3 translation;
  Quat rotation;
  Vec3 scale{1, 1, 1};
};

struct ModelNode {
  std::string name;
  int parent = -1;
  NodePose rest;
  int mesh = -1;  // index into Model::meshes
  bool skinned = false;
  bool collision = false;  // a `col_` node: a shape for physics, never drawn
  // A lighter copy of a mesh for far away is a node named like it with "_far" after it; the
  // renderer draws one of the two by distance (distance_lod.h).
  int far_copy = -1;  // this node's copy
  bool is_far_copy = false;
};

// One animated property of one node, keyed over time (linear, or held for step keys).
struct AnimationChannel {
  enum class Property { Translation, Rotation, Scale };
  int node = 0;
  Property property = Property::Translation;
  bool step = false;
  std::vector<float> times;
  std::vector<std::array<float, 4>> values;  // xyz, or a quaternion's wxyz
};

struct AnimationClip {
  std::string name;
  float duration = 0;
  std::vector<AnimationChannel> channels;
};

using Pose = std::vector<NodePose>;  // one local transform a node

struct Model {
  std::filesystem::path file;
  std::vector<ModelNode> nodes;  // parents come before their children
  std::vector<std::vector<ModelPrimitive>> meshes;
  std::vector<int> joints;  // the skin's joints, as node indices
  std::vector<Mat4> inverse_bind;
  std::vector<AnimationClip> clips;
  Vec3 bounds_min, bounds_max;  // of the drawn meshes at rest, in model space

  const AnimationClip* clip(const std::string& name) const;
  int node(const std::string& name) const;  // -1 when there is none
  Pose rest_pose() const;
  // The clip's pose at `time` (wrapped when `loop`, else held at the end) over `pose`.
  void sample(const AnimationClip& clip, float time, bool loop, Pose& pose) const;
  // Model-space matrix of every node.
  std::vector<Mat4> node_matrices(const Pose& pose) const;
  // What each joint moves its vertices by (`skin`).
  std::vector<Mat4> joint_matrices(const std::vector<Mat4>& node_matrices) const;
};

// `a` moved toward `b` by `t` (0..1), node by node.
Pose blend(const Pose& a, const Pose& b, float t);

// Reads a .glb file. Throws ModelError naming the file and what is wrong with it.
std::shared_ptr<const Model> load_model(const std::filesystem::path& file);

// Models by name (`soldier`, `guns/rifle`: files under the models folder without `.glb`), each
// read once. The player's own folder of models, when there is one, is searched after the game's.
class ModelLibrary {
 public:
  explicit ModelLibrary(std::filesystem::path dir) : dir_(std::move(dir)) {}
  // The model, or throws ModelError (remembered: a broken file is not read again).
  std::shared_ptr<const Model> get(const std::string& name);
  const std::filesystem::path& dir() const { return dir_; }
  // Models found in neither folder stay unknown; a model already read stays as it was read.
  void set_player_folder(std::filesystem::path dir) { player_dir_ = std::move(dir); }
  // The game's own models, under the shipped assets.
  static ModelLibrary& shipped();

 private:
  std::filesystem::path dir_, player_dir_;
  std::map<std::string, std::shared_ptr<const Model>> models_;
  std::map<std::string, std::string> errors_;
};

}  // namespace fl
