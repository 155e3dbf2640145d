/*
 * Picks an object's model at creation, checks the names it may draw, runs animation clip time and
 * chooses the camera to draw from. A clip switch keeps the old clip's name, loop flag and time
 * beside the new one's. Each frame moves both clocks on, and the pose is worked out from them on
 * request without changing the player.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cstdint>

#include "engine/data/scene_manager.h"
#include "engine/render/material_library.h"

namespace fl {

// A count of 0 gives 0, which is no valid index, so a caller tests for an empty list first.
size_t variant_for(const std::string& path, size_t count) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : path) hash = (hash ^ c) * 16777619u;
  return count ? hash % count : 0;
}

void MeshRenderer::on_create() {
  if (!variants.empty()) model = variants[variant_for(object().path(), variants.size())];
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh);
  t.field("color", &MeshRenderer::color);
  t.field("model", &MeshRenderer::model);
  t.field("material", &MeshRenderer::material);
  t.field("lit_windows", &MeshRenderer::lit_windows);
  t.field("variants", &MeshRenderer::variants);
  // Looks up all the variants, not just the one chosen. A lookup that throws becomes the returned
  // message; an empty string means no complaint.
  t.check([](const MeshRenderer& r) -> std::string {
    try {
      const MaterialLibrary& materials = MaterialLibrary::shipped();
      if (!r.material.empty()) materials.get(r.material);
      if (r.lit_windows) materials.get("window_lit");
      std::vector<std::string> models = r.variants;
      if (!r.model.empty()) models.push_back(r.model);
      for (auto& name : models)
        for (auto& prims : ModelLibrary::shipped().get(name)->meshes)
          for (auto& p : prims) p.surface(materials);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  });
}
FL_REGISTER_COMPONENT(MeshRenderer)

void ClipPlayer::Play(const std::string& name) { start(name, true); }
void ClipPlayer::PlayOnce(const std::string& name) { start(name, false); }

void ClipPlayer::start(const std::string& name, bool loop) {
  // Without this, a caller asking for the same loop each frame would hold it at time 0. PlayOnce
  // gets past it and restarts the clip.
  if (name == clip && loop == loop_ && loop) return;  // a loop asked for again goes on
  previous_ = clip;
  previous_loop_ = loop_;
  previous_time_ = time_;
  clip = name;
  loop_ = loop;
  time_ = 0;
  since_switch_ = 0;
}

void ClipPlayer::on_frame() {
  float dt = static_cast<float>(clock().frame_time()) * speed;
  time_ += dt;
  previous_time_ += dt;
  // Speed is left out, so a blend lasts blend_seconds however fast the clips run.
  since_switch_ += static_cast<float>(clock().frame_time());
}

void ClipPlayer::turn_node(const std::string& node, float degrees) {
  turned_node_ = node;
  turn_degrees_ = degrees;
}

Pose ClipPlayer::pose(const Model& model) const {
  Pose now = model.rest_pose();
  if (const AnimationClip* c = model.clip(clip)) model.sample(*c, time_, loop_, now);
  // With blend_seconds 0 this is false, so the division below never meets a zero. At 0.05 s of a
  // 0.2 s blend the weight is 0.25, still three quarters old pose.
  if (since_switch_ < blend_seconds && !previous_.empty()) {
    Pose before = model.rest_pose();
    if (const AnimationClip* c = model.clip(previous_)) model.sample(*c, previous_time_, previous_loop_, before);
    now = blend(before, now, std::clamp(since_switch_ / blend_seconds, 0.0f, 1.0f));
  }
  if (int n = model.node(turned_node_); n >= 0 && turn_degrees_ != 0)
    now[static_cast<size_t>(n)].rotation = Quat::axis_angle({0, 1, 0}, turn_degrees_) * now[static_cast<size_t>(n)].rotation;
  return now;
}

void ClipPlayer::describe(TypeBuilder<ClipPlayer>& t) {
  t.field("clip", &ClipPlayer::clip);
  t.field("blend_seconds", &ClipPlayer::blend_seconds);
  t.field("speed", &ClipPlayer::speed);
  t.op("Play", &ClipPlayer::Play);
  t.op("PlayOnce", &ClipPlayer::PlayOnce);
}
FL_REGISTER_COMPONENT(ClipPlayer)

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("field_of_view", &Camera::field_of_view);
  t.field("priority", &Camera::priority);
  t.field("zoom", &Camera::zoom);
}
FL_REGISTER_COMPONENT(Camera)

bool belongs_to_player(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (o->tag == "Player") return true;
  return false;
}

Camera* active_camera(const SceneManager& scenes) {
  Camera* best = nullptr;
  // The comparison is strict: of equal priorities, the first one met stays.
  for (Camera& cam : scenes.live<Camera>())
    if (cam.active_and_enabled() && (!best || cam.priority > best->priority)) best = &cam;
  return best;
}

}  // namespace fl
