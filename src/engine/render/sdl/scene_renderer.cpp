/*
 * Draws one frame of the scene in an order its steps depend on. Batches, effects and lights are
 * collected first; the shadow picture is drawn before the frame's target begins, because the lit
 * pass samples it. One field of view and one eye rotation feed the projection, the occlusion and
 * the sky, so they line up on screen.
 */
#include "engine/render/sdl/scene_renderer.h"

#include "engine/data/scene_manager.h"
#include "engine/render/lights.h"
#include "engine/render/mesh_renderer.h"

namespace fl {

namespace {

// The player's capsule keeps the eye 0.4 m from any wall: the near plane's corners stay well inside.
constexpr float kNear = 0.05f, kFar = 600;

}  // namespace

void SceneRenderer::draw(const SceneManager& scenes, int width, int height, float player_field_of_view) {
  glViewport(0, 0, width, height);
  Camera* camera = active_camera(scenes);
  glClearColor(0.08f, 0.09f, 0.11f, 1);
  // Also keeps a height of 0 out of the division for the aspect below; the target is still
  // cleared.
  if (!camera || width <= 0 || height <= 0) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  const SceneObject& eye = camera->object();
  float fov = camera->field_of_view;
  if (player_field_of_view > 0 && belongs_to_player(eye)) fov = player_field_of_view;
  // Zoom scales the player's setting as well as the camera's own angle: 90 degrees at a zoom of
  // 0.5 gives 45.
  fov *= camera->zoom;
  float aspect = static_cast<float>(width) / height;
  Vec3 eye_pos = eye.transform.position();
  // The offset is multiplied on the right, so it turns the view about the camera's own axes.
  Quat eye_rot = eye.transform.rotation() * camera->view_offset;
  Mat4 view_projection = perspective(fov, aspect, kNear, kFar) * view_from(eye_pos, eye_rot);
  QualityFeatures q = features(quality_, driver_);
  WorldLight light = current_light(scenes);

  batches_.collect(scenes, light);
  effects_.collect(scenes);
  lights_.collect(scenes, light, frustum_of(view_projection), eye_pos, q.point_lights);
  glEnable(GL_DEPTH_TEST);
  shadows_.draw(batches_.batches(), drawer_, q, light, eye_pos, view_projection);

  target_.begin(width, height, q.msaa_samples, q.screen_occlusion);
  // The shadow picture has a size of its own, so the viewport is set again for the scene.
  glViewport(0, 0, width, height);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  // One texel in 0..1 coordinates, 1/2048 for a 2048 picture; the test avoids dividing by zero
  // when there is no picture.
  float texel = shadows_.size() > 0 ? 1.0f / shadows_.size() : 0.0f;
  drawer_.set_frame({light, lights_, shadows_.texture(), q.shadow_taps, texel, shadows_.matrix()});
  lights_.bind();
  glActiveTexture(GL_TEXTURE0 + SceneProgram::kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadows_.texture());
  drawer_.draw(batches_.batches(), Pass::Scene, view_projection, eye_pos, q);
  // Runs before the sky, the effects and the player's gun, so it darkens only the scene's batches.
  // A depth of 0 skips it.
  if (GLuint depth = target_.begin_depth_read()) {
    occlusion_.draw(depth, width, height, fov, kNear, kFar);
    target_.end_depth_read();
  }
  sky_.draw(light, fov, aspect, eye_rot.rotate({0, 0, 1}), eye_rot.rotate({0, 1, 0}), eye_rot.rotate({1, 0, 0}));
  effects_.draw(view_projection, eye_pos, eye_rot, false);
  // The player's gun over a fresh depth: a wall in front never cuts into it.
  glClear(GL_DEPTH_BUFFER_BIT);
  drawer_.draw(batches_.batches(), Pass::Player, view_projection, eye_pos, q);
  effects_.draw(view_projection, eye_pos, eye_rot, true);
  glActiveTexture(GL_TEXTURE0);

  target_.resolve();
  glDisable(GL_DEPTH_TEST);
}

}  // namespace fl
