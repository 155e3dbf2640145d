/*
 * Walks the live mesh renderers once a frame and sorts what they show into batches that can be
 * drawn instanced. For each renderer, collect settles the mesh, material and motion, then passes
 * each drawn primitive to add, which finds or opens a batch and appends one instance. Uploaded
 * meshes and motion records outlive the frame, and a frame counter tells which records are still
 * in use. Batches hold bare pointers to meshes and materials, and the next collect throws the
 * batches away.
 */
#include "engine/render/sdl/scene_batches.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/render/builtin_meshes.h"
#include "engine/render/distance_lod.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_light.h"

namespace fl {

namespace {

// The length of each of the first three columns is the scale along that axis, whatever the
// rotation: a scale of (1, 2, 3) gives 3.
float largest_scale(const Mat4& m) {
  float s = 0;
  for (int c = 0; c < 3; ++c) s = std::max(s, std::sqrt(m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c)));
  return s;
}

// Whether the matrix turns space inside out (an odd number of negative scales).
bool mirrors(const Mat4& m) {
  float det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
              m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
  // A scale of (-1, 1, 1) has determinant -1 and mirrors; (-1, -1, 1) has +1 and is only a half
  // turn.
  return det < 0;
}

InstanceData instance(const Mat4& model, const Color& tint) {
  InstanceData d;
  std::copy(model.m.begin(), model.m.end(), d.model);
  d.tint[0] = tint.r, d.tint[1] = tint.g, d.tint[2] = tint.b, d.tint[3] = tint.a;
  return d;
}

}  // namespace

// Uses the largest scale so that the ball still holds a mesh stretched along one axis: radius 1
// under a scale of (1, 2, 3) becomes 3.
Ball bounds_of(const GpuMesh& mesh, const InstanceData& inst) {
  Mat4 m;
  std::copy(std::begin(inst.model), std::end(inst.model), m.m.begin());
  return {m.transform_point(mesh.centre), mesh.radius * largest_scale(m)};
}

// Uploads at once, so a GL context must be current by now, and again when the destructor releases
// the meshes.
SceneBatches::SceneBatches() {
  for (auto& [name, primitive] : builtin_meshes()) builtin_[name] = upload_mesh(primitive);
}

SceneBatches::~SceneBatches() {
  for (auto& [name, mesh] : builtin_) release(mesh);
  for (auto& [p, mesh] : model_meshes_) release(mesh);
}

const GpuMesh& SceneBatches::mesh_of(const ModelPrimitive& p) {
  auto it = model_meshes_.find(&p);
  if (it != model_meshes_.end()) return it->second;
  return model_meshes_[&p] = upload_mesh(p);
}

// Compares with what was noted at the last call and counts the unchanged frames in a row, so call
// it once per renderer per frame. A renderer seen first in frame 1 starts at 0 and counts as
// moving; if nothing changes, the count reaches 30 in frame 31 and it counts as still.
SceneBatches::Movement SceneBatches::movement(const MeshRenderer& mr, const Mat4& world,
                                              const std::vector<Mat4>& pose) {
  Motion& m = motion_[&mr];
  bool same_place = m.seen && m.world.m == world.m;
  bool same_pose =
      m.seen && m.pose.size() == pose.size() &&
      std::equal(pose.begin(), pose.end(), m.pose.begin(), [](const Mat4& a, const Mat4& b) { return a.m == b.m; });
  m.still_frames = same_place && same_pose ? m.still_frames + 1 : 0;
  m.world = world;
  m.pose = pose;
  m.seen = frame_;
  return {!same_pose, m.still_frames < kStillFrames};
}

void SceneBatches::add(const GpuMesh& mesh, const Material* material, bool world_uv, bool player, bool moving,
                       const Mat4& model, const Color& tint) {
  bool mirrored = mirrors(model);
  // world_uv is left out of the key because the mesh already settles it: built-in meshes come with
  // true, model meshes with false.
  auto key = std::tuple{&mesh, material, player, moving, mirrored};
  auto it = batch_of_.find(key);
  if (it == batch_of_.end()) {
    // Keeps an index, not a pointer, because batches_ moves its elements as it grows.
    it = batch_of_.emplace(key, batches_.size()).first;
    batches_.push_back({&mesh, material, world_uv, player, moving, mirrored, {}});
  }
  batches_[it->second].instances.push_back(instance(model, tint));
}

void SceneBatches::report(const std::string& what) {
  if (reported_.insert(what).second) log().info("{}", what);
}

// A null result does not drop the mesh: its batch goes on without a material.
const Material* SceneBatches::material_of(const std::string& name) {
  if (name.empty() || !materials_) return nullptr;
  try {
    return &materials_->get(name);
  } catch (const MaterialError& e) {
    report(e.what());
    return nullptr;
  }
}

const Material* SceneBatches::material_of(const ModelPrimitive& primitive) {
  if (!materials_) return &primitive.own_material;
  try {
    return &primitive.surface(*materials_);
  } catch (const MaterialError& e) {
    report(e.what());
    return nullptr;
  }
}

void SceneBatches::collect(const SceneManager& scenes, const WorldLight& light) {
  batches_.clear();
  batch_of_.clear();
  // Counted up before any movement call, so that a seen of 0 can mean a record not yet filled.
  ++frame_;
  materials_ = nullptr;
  try {
    materials_ = &MaterialLibrary::shipped();
  } catch (const MaterialError& e) {
    report(e.what());
  }

  const Camera* camera = active_camera(scenes);
  for (MeshRenderer& mr : scenes.live<MeshRenderer>()) {
    if (!mr.active_and_enabled()) continue;
    const SceneObject& object = mr.object();
    Mat4 world = world_matrix(object);
    // The colour channels go from sRGB to linear for lighting; alpha is a coverage, not a light
    // level, and stays as it is.
    Color tint{srgb_to_linear(mr.color.r), srgb_to_linear(mr.color.g), srgb_to_linear(mr.color.b), mr.color.a};
    bool player = belongs_to_player(object);
    if (mr.model.empty()) {
      auto it = builtin_.find(mr.mesh);
      if (it == builtin_.end()) {
        report(fmt::format("unknown mesh \"{}\" on \"{}\": not drawn", mr.mesh, object.path()));
        continue;
      }
      // Two empty poses compare equal, so after its first frame only the world matrix can make a
      // built-in mesh count as moving.
      add(it->second, material_of(mr.material), true, player, movement(mr, world, {}).moving, world, tint);
      continue;
    }
    std::shared_ptr<const Model> model;
    try {
      model = ModelLibrary::shipped().get(mr.model);
    } catch (const ModelError& e) {
      report(fmt::format("{} (on \"{}\"): not drawn", e.what(), object.path()));
      continue;
    }
    // model_meshes_ is keyed by the primitive's address. Holding the model keeps that address from
    // being freed and reused by another primitive, which would then be drawn with the old mesh.
    if (std::find(held_.begin(), held_.end(), model) == held_.end()) held_.push_back(model);
    auto* clips = object.get_component<ClipPlayer>();
    Pose pose = clips && clips->enabled() ? clips->pose(*model) : model->rest_pose();
    auto nodes = model->node_matrices(pose);
    std::vector<Mat4> joints;
    if (!model->joints.empty()) joints = model->joint_matrices(nodes);
    Movement move = movement(mr, world, nodes);  // a body that has fallen stands still
    // Judged once per renderer, at the middle of the model's bounds, so all its nodes switch
    // detail together. Without a camera the near version is used.
    bool far = camera && looks_far(*camera, world.transform_point((model->bounds_min + model->bounds_max) * 0.5f));
    for (size_t i = 0; i < model->nodes.size(); ++i) {
      const ModelNode& node = model->nodes[i];
      if (node.mesh < 0 || node.collision || !drawn_at(node, far)) continue;
      for (auto& prim : model->meshes[node.mesh]) {
        bool lit_window = mr.lit_windows && light.lamps_lit && prim.material == "glass";
        const Material* material = lit_window ? material_of("window_lit") : material_of(prim);
        // The joint matrices are built from the node matrices, so a posed mesh takes only the
        // world matrix; a rigid one still needs its node's matrix as well.
        if (node.skinned && !joints.empty()) {
          add(skinned_.posed(mr, prim, joints, move.pose_changed, frame_), material, false, player, move.moving, world,
              tint);
        } else {
          add(mesh_of(prim), material, false, player, move.moving, world * nodes[i], tint);
        }
      }
    }
  }
  // Records not touched this frame go, so destroyed renderers leave no stale pointers behind, and
  // one that comes back counts as moving again.
  std::erase_if(motion_, [this](const auto& entry) { return entry.second.seen != frame_; });
  skinned_.release_unused(frame_);
}

}  // namespace fl
