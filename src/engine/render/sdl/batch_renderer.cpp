/*
 * Draws a list of batches for one pass in two stages. The first picks the batches that belong to
 * the pass, culls their instances by bounding sphere and gathers the survivors into one array,
 * with a draw record for each batch that has any. The second sorts the records, uploads the array
 * once and issues an instanced call per record. set_frame hands the frame's light to the two
 * colour programs and keeps the lamp state that draw reads, so it belongs before the colour
 * passes.
 */
#include "engine/render/sdl/batch_renderer.h"

#include <algorithm>
#include <limits>

#include "engine/render/material_library.h"
#include "engine/render/world_light.h"

namespace fl {

namespace {

bool drawn_in(Pass pass, const Batch& b) {
  // Unlit surfaces cast no shadow; a batch without a material does.
  bool casts = !(b.material && b.material->unlit);
  switch (pass) {
    case Pass::Scene:
      return !b.player;
    case Pass::Player:
      return b.player;
    case Pass::StillCasters:
      return !b.player && !b.moving && casts;
    case Pass::MovingCasters:
      break;
  }
  return !b.player && b.moving && casts;
}

}  // namespace

BatchRenderer::BatchRenderer() {
  glGenBuffers(static_cast<GLsizei>(instance_buffers_.size()), instance_buffers_.data());
}

BatchRenderer::~BatchRenderer() {
  glDeleteBuffers(static_cast<GLsizei>(instance_buffers_.size()), instance_buffers_.data());
}

void BatchRenderer::set_frame(const FrameLight& frame) {
  lamps_lit_ = frame.world.lamps_lit;
  lit_.set_frame(frame);
  plain_.set_frame(frame);
}

void BatchRenderer::draw(const std::vector<Batch>& batches, Pass pass, const Mat4& view_projection, const Vec3& eye,
                         const QualityFeatures& q, const ShadowReceivers* receivers) {
  bool depth_only = pass == Pass::StillCasters || pass == Pass::MovingCasters;
  Frustum frustum = frustum_of(view_projection);
  // What is in view, every batch's share in one upload.
  struct Draw {
    const Batch* batch;
    size_t first, count;
    float size;
    GpuTexture base;
    bool translucent;
    float distance;  // of its nearest instance from the eye
  };
  std::vector<Draw> draws;
  std::vector<InstanceData> visible;
  glActiveTexture(GL_TEXTURE0 +
                  SceneProgram::kBaseUnit);  // a texture loaded on the way goes there, never over the shadow map
  for (auto& b : batches) {
    if (!drawn_in(pass, b)) continue;
    size_t first = visible.size();
    float biggest = 0, nearest = std::numeric_limits<float>::max();
    // Depth passes need no picture, so no texture is looked up or loaded for them.
    GpuTexture base = depth_only   ? GpuTexture{}
                      : b.material ? textures_.colour(*b.material, q.textures)
                                   : textures_.colour(std::filesystem::path{}, q.textures);
    bool translucent = base.translucent;
    for (auto& inst : b.instances) {
      auto [centre, r] = bounds_of(*b.mesh, inst);
      if (!sphere_visible(frustum, centre, r)) continue;
      if (receivers && !shadow_may_show(receivers->camera, receivers->to_sun, centre, r)) continue;
      biggest = std::max(biggest, r);
      // Distance to the sphere's near side: a centre 10 away with radius 3 counts as 7. It turns
      // negative when the eye is inside the sphere.
      nearest = std::min(nearest, (centre - eye).length() - r);
      visible.push_back(inst);
      // The material's tint goes into the copy just pushed, so the batch's own instances stay
      // unchanged for other passes. An instance alpha of 0.5 under a material alpha of 0.5 becomes
      // 0.25.
      if (!depth_only && b.material) {
        const Color& t = b.material->tint;
        visible.back().tint[0] *= t.r, visible.back().tint[1] *= t.g, visible.back().tint[2] *= t.b;
        visible.back().tint[3] *= t.a;
      }
      // One see-through instance makes the whole batch translucent, because its instances share a
      // single draw call.
      translucent = translucent || visible.back().tint[3] < 1;
    }
    if (visible.size() > first)
      draws.push_back({&b, first, visible.size() - first, biggest, base, translucent && !depth_only, nearest});
  }
  // Leaves before blending or culling is touched, so there is nothing to restore.
  if (draws.empty()) return;
  // Opaque records come first, by the radius of their largest visible instance, smallest first;
  // translucent ones follow, farthest first. Being stable, the sort keeps ties in batch order, so
  // equal records do not swap between frames.
  std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
    if (a.translucent != b.translucent) return b.translucent;
    return a.translucent ? a.distance > b.distance : a.size < b.size;
  });
  GLuint buffer = instance_buffers_[next_buffer_++ % instance_buffers_.size()];
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(visible.size() * sizeof(InstanceData)), visible.data(),
               GL_STREAM_DRAW);

  const SceneProgram& program = depth_only ? depth_ : q.plain ? plain_ : lit_;
  program.use(view_projection);
  glDisable(GL_BLEND);
  // Blending is switched on at the first translucent record and stays on, which is right only
  // because the sort puts all of those last.
  for (const Draw& d : draws) {
    const Batch& b = *d.batch;
    if (d.translucent) glEnable(GL_BLEND);
    if (!depth_only) {
      const Material* m = b.material;
      float glow = m && lamps_lit_ ? m->glow : 0.0f;
      // Without a material the texture repeats every 4 metres, a scale of 0.25, with roughness 0.8
      // and no glow.
      program.set_surface(b.world_uv, 1 / (m ? m->repeat_metres : 4.0f), m ? m->roughness : 0.8f, glow,
                          m && m->unlit, eye);
      glActiveTexture(GL_TEXTURE0 + SceneProgram::kBaseUnit);
      glBindTexture(GL_TEXTURE_2D, d.base.id);
      if (!q.plain) {
        glActiveTexture(GL_TEXTURE0 + SceneProgram::kNormalUnit);
        glBindTexture(GL_TEXTURE_2D, (m ? textures_.normal(*m, q.textures) : textures_.normal(std::filesystem::path{}, q.textures)).id);
      }
    }
    if (b.mesh->winding == Winding::Open) {
      glDisable(GL_CULL_FACE);
    } else {
      // The left-handed world mirrors the picture: faces turning counter-clockwise seen from
      // outside turn clockwise on the screen.
      glEnable(GL_CULL_FACE);
      // Mirroring an instance turns its triangles round, so it flips the choice: a
      // counter-clockwise mesh has GL_CW fronts, and GL_CCW ones when mirrored.
      glFrontFace((b.mesh->winding == Winding::CounterClockwise) != b.mirrored ? GL_CW : GL_CCW);
    }
    // The draw call counts instances from zero, so the batch's place in the shared buffer has to
    // be given here.
    point_instances(*b.mesh, buffer, d.first);
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indices, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(d.count));
  }
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace fl
