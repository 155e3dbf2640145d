/*
 * Keeps two depth pictures seen from the sun and picks the one the scene samples this frame.
 * draw() rebuilds them if the quality changed, snaps the sun's view to a grid, and redraws the
 * still casters when their list, the place or the sun differs from the last drawing. When
 * something moves, the second picture is patched from the first and the movers are drawn over the
 * patch. That order matters: the patch reads the finished still picture and overwrites whatever
 * depth lies under it.
 */
#include "engine/render/sdl/sun_shadows.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sdl/gl_program.h"
#include "engine/render/sdl/shaders.h"
#include "engine/render/world_light.h"

namespace fl {

namespace {

// The picture spans 110 metres across, so at 2048 texels one texel covers about 5 centimetres.
constexpr float kHalfWidth = 55, kDepth = 150;  // metres: the picture's reach around its centre

}  // namespace

SunShadows::SunShadows() {
  copy_program_ = gl::compile_program({shaders::depth_copy_vert}, {shaders::depth_copy_frag});
  glUseProgram(copy_program_);
  glUniform1i(glGetUniformLocation(copy_program_, "u_depth"), 0);
  glGenSamplers(1, &raw_depth_sampler_);  // reads stored depths, not comparisons
  glSamplerParameteri(raw_depth_sampler_, GL_TEXTURE_COMPARE_MODE, GL_NONE);
  glSamplerParameteri(raw_depth_sampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(raw_depth_sampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenVertexArrays(1, &copy_vao_);
  glGenBuffers(1, &copy_vbo_);
  glBindVertexArray(copy_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, copy_vbo_);
  glEnableVertexAttribArray(0);
  // The attribute remembers copy_vbo_ itself, so copy_depth() can give that buffer new storage
  // without setting up the vertex array again.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
}

SunShadows::~SunShadows() {
  release(still_);
  release(with_moving_);
  glDeleteProgram(copy_program_);
  glDeleteSamplers(1, &raw_depth_sampler_);
  glDeleteBuffers(1, &copy_vbo_);
  glDeleteVertexArrays(1, &copy_vao_);
}

// Leaves the new framebuffer bound; draw() puts the caller's back after resize().
SunShadows::DepthPicture SunShadows::make_picture(int size, bool smooth) {
  DepthPicture m;
  glGenTextures(1, &m.texture);
  glBindTexture(GL_TEXTURE_2D, m.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // Beyond the picture's edge is sunlit.
  const float border[4] = {1, 1, 1, 1};
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  // A lookup compares instead of returning the depth: it gives 1 where the reference is no farther
  // than the stored value. The border's depth of 1 therefore passes for references up to 1.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &m.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.texture, 0);
  // There is no colour attachment, so colour drawing and reading are turned off for this
  // framebuffer.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  return m;
}

// GL ignores the name 0, so an empty picture may be released; clearing the names keeps a second
// release from deleting them again.
void SunShadows::release(DepthPicture& m) {
  glDeleteTextures(1, &m.texture);
  glDeleteFramebuffers(1, &m.fbo);
  m = {};
}

void SunShadows::resize(const QualityFeatures& q) {
  if (q.shadow_size == size_ && q.shadow_smooth == smooth_) return;
  release(still_);
  release(with_moving_);
  // The new picture holds nothing yet. Forgetting the old list makes draw() fill it, which in turn
  // forces a full copy into the other one.
  still_drawn_.reset();
  size_ = q.shadow_size;
  smooth_ = q.shadow_smooth;
  if (size_ > 0) {
    still_ = make_picture(size_, smooth_);
    with_moving_ = make_picture(size_, smooth_);
  }
}

void SunShadows::draw(const std::vector<Batch>& batches, BatchRenderer& drawer, const QualityFeatures& q,
                      const WorldLight& world, const Vec3& eye, const Mat4& camera_view_projection) {
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  resize(q);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  sampled_ = 0;
  if (size_ <= 0) return;
  // Moved in steps of an eighth of its width (whole texels at every size): the picture of what
  // stands still holds while the player walks about, and the shadows' edges never crawl.
  Quat rot = Quat::look_rotation(-world.to_sun);
  // A step is 110 / 8 = 13.75 metres. An eye 20 metres along an axis is 1.45 steps out and rounds
  // to 1, so the centre sits at 13.75 until the eye passes 20.625.
  float step = 2 * kHalfWidth / 8;
  Vec3 centre;  // from the step numbers alone, so the same steps give the very same place
  for (Vec3 axis : {rot.rotate({1, 0, 0}), rot.rotate({0, 1, 0}), rot.rotate({0, 0, 1})})
    centre += axis * (std::round(dot(eye, axis) / step) * step);
  Mat4 light = orthographic(kHalfWidth, kDepth) * view_from(centre, rot);
  // Clip coordinates run from -1 to 1 and texture coordinates from 0 to 1, hence half the scale
  // and a shift of a half.
  Mat4 to_texture = translation({0.5f, 0.5f, 0.5f}) * scaling({0.5f, 0.5f, 0.5f});
  matrix_ = to_texture * light;

  StillCasters still{centre, world.to_sun, {}};
  bool moving = false;
  for (auto& b : batches) {
    // The player's batches enter neither the still list nor the moving flag, so they cause no
    // redraw.
    if (b.player) continue;
    moving = moving || b.moving;
    if (!b.moving)
      for (auto& inst : b.instances) {
        still.casters.push_back({b.mesh, {}});
        std::copy(std::begin(inst.model), std::end(inst.model), still.casters.back().model.begin());
      }
  }
  // The viewport keeps the picture's size on return; the framebuffer binding is what gets put
  // back.
  glViewport(0, 0, size_, size_);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  // The comparison is exact and in order, so a caster added, removed, moved or listed elsewhere
  // redraws the picture.
  if (!still_drawn_ || !(*still_drawn_ == still)) {
    glBindFramebuffer(GL_FRAMEBUFFER, still_.fbo);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawer.draw(batches, Pass::StillCasters, light, centre, q);
    still_drawn_ = std::move(still);
    with_moving_current_ = false;
  }
  sampled_ = still_.texture;
  if (moving) {
    // Only where the moving casters lie now and lay last frame does the still picture need
    // copying again; all of it after the still picture was drawn anew.
    ShadowReceivers receivers{frustum_of(camera_view_projection), world.to_sun};
    std::vector<TexelRect> marks = moving_marks(batches, light, receivers);
    std::vector<TexelRect> copied = marks;
    if (with_moving_current_)
      copied.insert(copied.end(), last_marks_.begin(), last_marks_.end());
    else
      copied = {{0, 0, size_, size_}};
    glBindFramebuffer(GL_FRAMEBUFFER, with_moving_.fbo);
    copy_depth(still_.texture, copied);
    with_moving_current_ = true;
    // Kept through frames without movers too, as the second picture then still holds the movers
    // drawn last.
    last_marks_ = std::move(marks);
    drawer.draw(batches, Pass::MovingCasters, light, centre, q, &receivers);
    sampled_ = with_moving_.texture;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

std::vector<SunShadows::TexelRect> SunShadows::moving_marks(const std::vector<Batch>& batches, const Mat4& light,
                                                            const ShadowReceivers& receivers) const {
  std::vector<TexelRect> marks;
  int size = size_;
  auto texel = [size](float ndc) { return static_cast<int>(std::floor((ndc * 0.5f + 0.5f) * size)); };
  for (auto& b : batches) {
    if (b.player || !b.moving) continue;
    for (auto& inst : b.instances) {
      auto [world, radius] = bounds_of(*b.mesh, inst);
      if (!shadow_may_show(receivers.camera, receivers.to_sun, world, radius)) continue;  // left out of the picture too
      Vec3 c = light.transform_point(world);                                              // orthographic: no divide
      // For a 2048 picture, a caster at the centre with a radius of 1.1 metres has r = 0.02. Its
      // edges fall in texels 1003 and 1044, giving the range 1001 to 1047.
      float r = radius / kHalfWidth;
      // A texel's margin for the rounding and the filter's reach.
      TexelRect t{std::max(texel(c.x - r) - 2, 0), std::max(texel(c.y - r) - 2, 0), std::min(texel(c.x + r) + 3, size),
                  std::min(texel(c.y + r) + 3, size)};
      // A caster wholly outside the picture is clamped to an empty or reversed range and dropped.
      if (t.x0 < t.x1 && t.y0 < t.y1) marks.push_back(t);
    }
  }
  return marks;
}

void SunShadows::copy_depth(GLuint from, const std::vector<TexelRect>& rects) {
  if (rects.empty()) return;
  std::vector<float> corners;
  // Two triangles a rectangle: six corners of two floats.
  corners.reserve(rects.size() * 12);
  float size = static_cast<float>(size_);
  for (const TexelRect& r : rects) {
    float x0 = 2.0f * r.x0 / size - 1, x1 = 2.0f * r.x1 / size - 1, y0 = 2.0f * r.y0 / size - 1,
          y1 = 2.0f * r.y1 / size - 1;
    corners.insert(corners.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
  }
  glBindBuffer(GL_ARRAY_BUFFER, copy_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
               GL_STREAM_DRAW);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The copied depth must replace last frame's movers even where they are nearer to the sun;
  // GL_LESS would leave their shadows behind.
  glDepthFunc(GL_ALWAYS);
  glUseProgram(copy_program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, from);
  glBindSampler(0, raw_depth_sampler_);
  glBindVertexArray(copy_vao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size() / 2));
  glBindVertexArray(0);
  // A bound sampler overrides the settings of any texture on the unit, so it must go before others
  // are read there.
  glBindSampler(0, 0);
  glDepthFunc(GL_LESS);
  glEnable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace fl
