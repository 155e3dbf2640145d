/*
 * Draws the particles of a scene as camera-facing quads built on the CPU. collect gathers the
 * active systems that have live particles, and draw turns them into triangles in one reused vertex
 * array, uploading and drawing it once for each blend mode in use. The list holds plain pointers,
 * so collect must run before draw and again whenever a system in it may have been destroyed. One
 * collected list serves both the world's effects and the first-person ones, chosen by a flag to
 * draw.
 */
#include "engine/render/sdl/effects_renderer.h"

#include <algorithm>

#include "engine/data/scene_manager.h"
#include "engine/render/particles.h"
#include "engine/render/sdl/gl_program.h"
#include "engine/render/sdl/shaders.h"

namespace fl {

namespace {

// 3 + 2 + 4 floats; the attribute offsets in the constructor and the order of values in append
// must agree with this.
constexpr int kFloatsPerVertex = 9;  // position, corner, colour

}  // namespace

EffectsRenderer::EffectsRenderer() {
  program_ = gl::compile_program({shaders::particles_vert}, {shaders::particles_frag});
  u_view_projection_ = glGetUniformLocation(program_, "u_view_projection");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // The vertex array records the layout together with the buffer bound at each
  // glVertexAttribPointer call, so both are bound first.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
}

EffectsRenderer::~EffectsRenderer() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void EffectsRenderer::collect(const SceneManager& scenes) {
  systems_.clear();
  for (ParticleSystem& ps : scenes.live<ParticleSystem>())
    if (ps.active_and_enabled() && !ps.particles().empty()) systems_.push_back(&ps);
}

void EffectsRenderer::append(const ParticleSystem& system, const Vec3& eye, const Vec3& right, const Vec3& up) {
  const Mat4 to_world = system.local ? world_matrix(system.object()) : Mat4{};
  for (const Particle& p : system.particles()) {
    Color c = p.color();
    float half = p.current_size() * 0.5f;
    Vec3 centre = system.local ? to_world.transform_point(p.position) : p.position;
    Vec3 across = right * half, along = up * half;
    if (p.stretch > 0) {
      // A streak behind the particle, as wide as its size, turned to face the eye.
      Vec3 trail = p.velocity * p.stretch;
      // The cross product vanishes when the particle flies straight along the line of sight; the
      // plain disc is kept then.
      Vec3 side = cross(trail, eye - centre);
      if (side.length() > 1e-5f) {
        across = side.normalized() * half;
        // Half the trail plus a rounded end. With size 0.2, speed 10 and stretch 0.05 the trail is
        // 0.5 long, so this is 0.25 + 0.1 = 0.35; after the centre moves back by 0.25, the streak
        // still reaches 0.1 ahead of the particle.
        along = trail * 0.5f + trail.normalized() * half;
        centre = centre - trail * 0.5f;
      }
    }
    const Vec3 corners[4] = {centre - across - along, centre + across - along, centre + across + along,
                             centre - across + along};
    const float uv[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Two triangles sharing the diagonal from corner 0 to corner 2, with corners repeated because
    // the draw uses no index buffer.
    for (int k : {0, 1, 2, 0, 2, 3}) {
      const Vec3& v = corners[k];
      vertices_.insert(vertices_.end(), {v.x, v.y, v.z, uv[k][0], uv[k][1], c.r, c.g, c.b, c.a});
    }
  }
}

void EffectsRenderer::draw(const Mat4& view_projection, const Vec3& eye, const Quat& eye_rotation, bool first_person) {
  Vec3 right = eye_rotation.rotate({1, 0, 0}), up = eye_rotation.rotate({0, 1, 0});
  glUseProgram(program_);
  glUniformMatrix4fv(u_view_projection_, 1, GL_FALSE, view_projection.m.data());
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Particles write no depth, so one soft quad cannot cut a hole in another drawn after it.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);  // the scene draws with blending off
  // Covering smoke and dust first, then what adds light over it.
  for (bool additive : {false, true}) {
    vertices_.clear();
    for (const ParticleSystem* s : systems_)
      if (s->additive == additive && s->first_person == first_person) append(*s, eye, right, up);
    if (vertices_.empty()) continue;
    // At alpha 0.25 both modes add a quarter of the particle's colour; the covering one also dims
    // what is behind to 0.75, the additive one leaves it whole.
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
  }
  // Puts back the ordinary blend function, as the additive pass may have left GL_ONE behind, and
  // turns depth writes on again for what is drawn next.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace fl
