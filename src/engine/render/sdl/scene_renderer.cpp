#include "engine/render/sdl/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include <fmt/format.h>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sdl/gl_program.h"

namespace fl {

namespace {

constexpr float kPi = 3.14159265f;
// The sky's colour at the horizon is the fog's, so far objects fade into the background (sRGB).
constexpr float kHorizon[3] = {0.62f, 0.71f, 0.80f};
constexpr float kZenith[3] = {0.26f, 0.46f, 0.76f};
constexpr float kFogStart = 40, kFogEnd = 250;
// The player's capsule keeps the eye 0.4 m from any wall: the near plane's corners stay well inside.
constexpr float kNear = 0.05f, kFar = 600;
const Vec3 kToSun = Vec3{-0.4f, 1.0f, -0.3f}.normalized();
constexpr float kSun[3] = {1.05f, 0.96f, 0.82f};  // linear, warm
constexpr float kSkyAmbient[3] = {0.26f, 0.30f, 0.38f}, kGroundAmbient[3] = {0.13f, 0.11f, 0.09f};
constexpr float kShadowHalfWidth = 55, kShadowDepth = 150;

float linear(float srgb) { return std::pow(std::max(srgb, 0.0f), 2.2f); }

struct QualityLevel {
  int shadow_size, shadow_taps;
  bool shadow_smooth;  // each tap blends four texels' tests (a soft edge) rather than reading one
  int msaa_samples;
  TextureSampling textures;
  bool plain;  // lit at the corners, one shadow-map tap a pixel, no normal maps or highlights
};
QualityLevel level(Quality q) {
  switch (q) {
    case Quality::Low:
      return {1024, 1, false, 0, {1, 1, false}, true};
    case Quality::Medium:
      return {2048, 4, true, 2, {0, 4, true}, false};
    case Quality::High:
      break;
  }
  return {2048, 9, true, 4, {0, 8, true}, false};
}

const char* kVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_tangent;
layout(location = 3) in vec2 a_uv;
layout(location = 6) in mat4 a_model;
layout(location = 10) in vec4 a_tint;
uniform mat4 u_view_projection;
uniform mat4 u_shadow_matrix;
uniform bool u_world_uv;
uniform float u_uv_scale;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_tint;
out vec3 v_shadow;
#ifdef PLAIN
uniform float u_shadow_texel;
uniform vec3 u_eye, u_to_sun, u_sky_ambient, u_ground_ambient;
out vec3 v_ambient;  // light from the sky and the ground
out float v_sun;     // how square the face is to the sun
#else
out vec3 v_tangent;
out vec3 v_bitangent;
#endif
void main() {
  vec4 world = a_model * vec4(a_pos, 1.0);
  gl_Position = u_view_projection * world;
#ifndef DEPTH_ONLY
  mat3 basis = mat3(a_model);
  vec3 n = normalize(basis * a_normal);
  vec3 t = basis * a_tangent.xyz;
  vec3 b = cross(n, t) * a_tangent.w;
  vec2 uv = a_uv;
  if (u_world_uv) {
    // Laid on the face's main axis in world space, repeating as the material says.
    vec3 an = abs(n);
    if (an.y >= an.x && an.y >= an.z) { uv = world.xz; t = vec3(1, 0, 0); b = vec3(0, 0, 1); }
    else if (an.x >= an.z) { uv = world.zy; t = vec3(0, 0, 1); b = vec3(0, 1, 0); }
    else { uv = world.xy; t = vec3(1, 0, 0); b = vec3(0, 1, 0); }
    uv = uv * u_uv_scale;
    uv.y = -uv.y;
  }
  v_world = world.xyz;
  v_uv = uv;
  v_tint = a_tint;
  v_shadow = (u_shadow_matrix * world).xyz;  // the sun's view is orthographic: w is 1
#ifdef PLAIN
  // Low quality, for software GL: the sun and the sky light the corners (the faces are flat, so
  // nearly all the same), leaving a texture and a shadow test to each pixel.
  if (dot(n, u_eye - world.xyz) < 0.0) n = -n;  // open meshes show both sides
  float ndl = max(dot(n, u_to_sun), 0.0);
  v_shadow.z -= u_shadow_texel * (1.0 + 2.0 * (1.0 - ndl));
  v_ambient = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5);
  v_sun = ndl;
#else
  v_tangent = t;
  v_bitangent = b;
#endif
  v_normal = n;
#endif
}
)";

// What both the lit and the plain pixels add: flashes and fires nearby, and the fog.
const char* kFragmentCommon = R"(
in vec3 v_world;
uniform vec3 u_fog_color, u_eye;
uniform vec2 u_fog_range;
uniform int u_light_count;
uniform vec3 u_light_position[4];
uniform vec3 u_light_color[4];
uniform float u_light_range[4];
out vec4 out_color;

// Each light falls off to nothing at its range.
vec3 point_lights(vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < u_light_count; ++i) {
    vec3 d = u_light_position[i] - v_world;
    float dist = length(d);
    float fall = clamp(1.0 - dist / u_light_range[i], 0.0, 1.0);
    sum += u_light_color[i] * (fall * fall * max(dot(n, d / max(dist, 0.001)), 0.0));
  }
  return sum;
}

// By the fragment's own distance: a big face whose corners all lie in the fog is clear near the eye.
vec3 fogged(vec3 lit) {
  float fog = clamp((length(u_eye - v_world) - u_fog_range.x) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
  return mix(lit, u_fog_color, fog);
}
)";

const char* kFragment = R"(
in vec3 v_normal;
in vec3 v_tangent;
in vec3 v_bitangent;
in vec2 v_uv;
in vec4 v_tint;
in vec3 v_shadow;
uniform sampler2D u_base;
uniform sampler2D u_normal_map;
uniform sampler2DShadow u_shadow;
uniform bool u_shadow_on;
uniform int u_shadow_taps;
uniform float u_shadow_texel;
uniform float u_roughness;
uniform vec3 u_to_sun, u_sun, u_sky_ambient, u_ground_ambient;

float sunlight(vec3 n) {
  if (!u_shadow_on) return 1.0;
  vec3 p = v_shadow;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = u_shadow_texel * (1.0 + 2.0 * (1.0 - max(dot(n, u_to_sun), 0.0)));
  p.z -= bias;
  if (u_shadow_taps <= 1) return texture(u_shadow, p);
  float lit = 0.0;
  int side = u_shadow_taps >= 9 ? 1 : 0;
  float count = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) {
      if (side == 0 && (x == 0 || y == 0)) continue;  // four taps at the corners
      vec2 o = side == 0 ? vec2(x, y) * 0.75 : vec2(x, y);
      lit += texture(u_shadow, vec3(p.xy + o * u_shadow_texel, p.z));
      count += 1.0;
    }
  return lit / count;
}

void main() {
  vec4 base = texture(u_base, v_uv) * v_tint;
  vec3 to_eye = u_eye - v_world;
  vec3 geometric = normalize(v_normal);
  float facing = dot(geometric, to_eye) < 0.0 ? -1.0 : 1.0;  // open meshes show both sides
  vec3 m = texture(u_normal_map, v_uv).xyz * 2.0 - 1.0;
  vec3 n = normalize(mat3(normalize(v_tangent), normalize(v_bitangent), geometric) * m) * facing;
  float ndl = max(dot(n, u_to_sun), 0.0);
  float shade = ndl > 0.0 ? sunlight(geometric * facing) : 1.0;
  vec3 ambient = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5);
  vec3 lit = base.rgb * (ambient + u_sun * ndl * shade + point_lights(n));
  float shininess = 2.0 / max(pow(u_roughness, 4.0), 0.002) - 2.0;
  vec3 h = normalize(u_to_sun + normalize(to_eye));
  float spec = pow(max(dot(n, h), 0.0), shininess) * (1.0 - u_roughness) * 0.5;
  lit += u_sun * spec * ndl * shade;
  out_color = vec4(pow(clamp(fogged(lit), 0.0, 1.0), vec3(1.0 / 2.2)), base.a);
}
)";

// Low quality's pixels. The shadow map's border reads as lit, so there is no test for the edge;
// the colour is stored sRGB and decoded, and the result encoded, by squares (near enough).
const char* kPlainFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_tint;
in vec3 v_shadow;
in vec3 v_ambient;
in float v_sun;
uniform sampler2D u_base;
uniform sampler2DShadow u_shadow;
uniform bool u_shadow_on;
uniform vec3 u_sun;
void main() {
  vec4 stored = texture(u_base, v_uv);
  vec4 base = vec4(stored.rgb * stored.rgb, stored.a) * v_tint;
  float shade = u_shadow_on ? texture(u_shadow, v_shadow) : 1.0;
  vec3 light = v_ambient + u_sun * (v_sun * shade);
  if (u_light_count > 0) light += point_lights(normalize(v_normal));
  out_color = vec4(sqrt(clamp(fogged(base.rgb * light), 0.0, 1.0)), base.a);
}
)";

const char* kDepthFragment = R"(
void main() {}
)";

// The sky fills what the scene left at the far plane: a gradient from the horizon to the zenith
// (in sRGB, as it is seen) by the view direction's height.
const char* kSkyVertex = R"(#version 330 core
uniform vec3 u_forward, u_right, u_up;
out vec3 v_dir;
void main() {
  vec2 ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_dir = u_forward + ndc.x * u_right + ndc.y * u_up;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 v_dir;
uniform vec3 u_horizon, u_zenith;
out vec4 out_color;
void main() {
  float up = clamp(v_dir.y * inversesqrt(dot(v_dir, v_dir)), 0.0, 1.0);
  out_color = vec4(mix(u_horizon, u_zenith, up * (2.0 - up)), 1.0);
}
)";

// Copies the still casters' depth picture into the one the moving casters are added to, over
// rectangles given by their corners: drawn by the driver like any pass (software GL copies a blit
// on the drawing thread, after waiting for everything under way to finish).
const char* kDepthCopyVertex = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
void main() {
  gl_Position = vec4(a_corner, 0.0, 1.0);
}
)";

const char* kDepthCopyFragment = R"(#version 330 core
uniform sampler2D u_depth;
void main() {
  gl_FragDepth = texelFetch(u_depth, ivec2(gl_FragCoord.xy), 0).r;
}
)";

// A point of a profile turned about the y axis: radius, height, and the normal's (radial, y) parts.
struct ProfilePoint {
  float r, y, nr, ny;
};

void push(ModelPrimitive& out, const Vec3& p, const Vec3& n) {
  ModelVertex v;
  v.position = p;
  v.normal = n;
  out.indices.push_back(static_cast<std::uint32_t>(out.vertices.size()));
  out.vertices.push_back(v);
}

ModelPrimitive lathe(const std::vector<ProfilePoint>& profile, int segments = 24) {
  ModelPrimitive out;
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const ProfilePoint &a = profile[i], &b = profile[i + 1];
    if (a.r == b.r && a.y == b.y) continue;  // a normal seam, not a surface
    for (int s = 0; s < segments; ++s) {
      float t0 = 2 * kPi * s / segments, t1 = 2 * kPi * (s + 1) / segments;
      auto vert = [&](const ProfilePoint& p, float t) {
        return std::pair{Vec3{p.r * std::cos(t), p.y, p.r * std::sin(t)},
                         Vec3{p.nr * std::cos(t), p.ny, p.nr * std::sin(t)}};
      };
      auto [p00, n00] = vert(a, t0);
      auto [p01, n01] = vert(a, t1);
      auto [p10, n10] = vert(b, t0);
      auto [p11, n11] = vert(b, t1);
      push(out, p00, n00), push(out, p10, n10), push(out, p11, n11);
      push(out, p00, n00), push(out, p11, n11), push(out, p01, n01);
    }
  }
  return out;
}

// Quarter arc of a sphere of radius 0.5 from angle `from` to `to` (0 = top), lifted by `dy`.
void arc(std::vector<ProfilePoint>& out, float from, float to, float dy, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float phi = from + (to - from) * i / steps;
    out.push_back({0.5f * std::sin(phi), 0.5f * std::cos(phi) + dy, std::sin(phi), std::cos(phi)});
  }
}

ModelPrimitive box_mesh() {
  ModelPrimitive out;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float sign : {1.0f, -1.0f}) {
      // Every face turns counter-clockwise seen from outside, so the box is culled as closed.
      Vec3 n = axes[a] * sign, u = axes[(a + 1) % 3] * (0.5f * sign), v = axes[(a + 2) % 3] * 0.5f, c = n * 0.5f;
      Vec3 p0 = c - u - v, p1 = c + u - v, p2 = c + u + v, p3 = c - u + v;
      push(out, p0, n), push(out, p1, n), push(out, p2, n);
      push(out, p0, n), push(out, p2, n), push(out, p3, n);
    }
  return out;
}

ModelPrimitive plane_mesh() {
  ModelPrimitive out;
  Vec3 n{0, 1, 0};
  push(out, {-5, 0, -5}, n), push(out, {5, 0, -5}, n), push(out, {5, 0, 5}, n);
  push(out, {-5, 0, -5}, n), push(out, {5, 0, 5}, n), push(out, {-5, 0, 5}, n);
  return out;
}

ModelPrimitive sphere_mesh() {
  std::vector<ProfilePoint> p;
  arc(p, 0, kPi, 0, 16);
  return lathe(p);
}

ModelPrimitive capsule_mesh() {
  std::vector<ProfilePoint> p;
  arc(p, 0, kPi / 2, 0.5f, 8);
  arc(p, kPi / 2, kPi, -0.5f, 8);
  return lathe(p);
}

ModelPrimitive cylinder_mesh() {
  return lathe({{0, 0.5f, 0, 1},
                {0.5f, 0.5f, 0, 1},
                {0.5f, 0.5f, 1, 0},
                {0.5f, -0.5f, 1, 0},
                {0.5f, -0.5f, 0, -1},
                {0, -0.5f, 0, -1}});
}

// The six planes of a view's frustum (a·x + b·y + c·z + d ≥ 0 inside), from its matrix.
using Frustum = std::array<std::array<float, 4>, 6>;
Frustum frustum_of(const Mat4& vp) {
  Frustum f;
  for (int i = 0; i < 3; ++i)
    for (int s = 0; s < 2; ++s) {
      auto& p = f[i * 2 + s];
      float sign = s ? -1.0f : 1.0f;
      for (int c = 0; c < 4; ++c) p[c] = vp(3, c) + sign * vp(i, c);
      float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      for (auto& v : p) v /= len;
    }
  return f;
}

bool sphere_visible(const Frustum& f, const Vec3& c, float r) {
  for (auto& p : f)
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
  return true;
}

// Whether a moving caster's shadow can fall in the camera's view: the ball around it swept away
// from the sun down to 5 m below the ground must meet the view.
constexpr float kLowestReceiver = -5;
bool shadow_may_show(const Frustum& view, const Vec3& centre, float r) {
  float reach = std::max(centre.y + r - kLowestReceiver, 0.0f) / kToSun.y;
  return sphere_visible(view, centre - kToSun * (reach / 2), r + reach / 2);
}

float largest_scale(const Mat4& m) {
  float s = 0;
  for (int c = 0; c < 3; ++c) s = std::max(s, std::sqrt(m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c)));
  return s;
}

// Whether the matrix turns space inside out (an odd number of negative scales).
bool mirrors(const Mat4& m) {
  float det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
              m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
  return det < 0;
}

// The ball around one instance of a mesh, in the world.
struct Ball {
  Vec3 centre;
  float radius;
};
Ball bounds_of(const GpuMesh& mesh, const InstanceData& inst) {
  Mat4 m;
  std::copy(std::begin(inst.model), std::end(inst.model), m.m.begin());
  return {m.transform_point(mesh.centre), mesh.radius * largest_scale(m)};
}

InstanceData instance(const Mat4& model, const Color& tint) {
  InstanceData d;
  std::copy(model.m.begin(), model.m.end(), d.model);
  d.tint[0] = tint.r, d.tint[1] = tint.g, d.tint[2] = tint.b, d.tint[3] = tint.a;
  return d;
}

}  // namespace

SceneRenderer::ShadowMap SceneRenderer::make_shadow_map(int size, bool smooth) {
  ShadowMap m;
  glGenTextures(1, &m.texture);
  glBindTexture(GL_TEXTURE_2D, m.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // Beyond the map's edge is sunlit.
  const float border[4] = {1, 1, 1, 1};
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &m.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.texture, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  return m;
}

void SceneRenderer::release_shadow_map(ShadowMap& m) {
  glDeleteTextures(1, &m.texture);
  glDeleteFramebuffers(1, &m.fbo);
  m = {};
}

bool belongs_to_player(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (o->tag == "Player") return true;
  return false;
}

Camera* active_camera(const SceneManager& scenes) {
  Camera* best = nullptr;
  for (Camera& cam : scenes.live<Camera>())
    if (cam.active_and_enabled() && (!best || cam.priority > best->priority)) best = &cam;
  return best;
}

Quality default_quality(const std::string& gl_renderer) {
  for (const char* soft : {"llvmpipe", "softpipe", "swrast"})
    if (gl_renderer.find(soft) != std::string::npos) return Quality::Low;
  return Quality::High;
}

SceneRenderer::Program SceneRenderer::make_program(bool depth_only, bool plain) {
  std::string header = "#version 330 core\n";
  if (depth_only) header += "#define DEPTH_ONLY\n";
  if (plain) header += "#define PLAIN\n";
  std::string vs = header + kVertex;
  std::string fs = depth_only ? header + kDepthFragment : header + kFragmentCommon + (plain ? kPlainFragment : kFragment);
  Program p;
  p.id = gl::compile_program(vs.c_str(), fs.c_str());
  auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.view_projection = at("u_view_projection");
  p.shadow_matrix = at("u_shadow_matrix");
  p.world_uv = at("u_world_uv");
  p.uv_scale = at("u_uv_scale");
  p.base = at("u_base");
  p.normal_map = at("u_normal_map");
  p.shadow = at("u_shadow");
  p.roughness = at("u_roughness");
  p.to_sun = at("u_to_sun");
  p.sun = at("u_sun");
  p.sky_ambient = at("u_sky_ambient");
  p.ground_ambient = at("u_ground_ambient");
  p.fog_color = at("u_fog_color");
  p.fog_range = at("u_fog_range");
  p.eye = at("u_eye");
  p.shadow_taps = at("u_shadow_taps");
  p.shadow_texel = at("u_shadow_texel");
  p.shadow_on = at("u_shadow_on");
  p.light_count = at("u_light_count");
  p.light_position = at("u_light_position");
  p.light_color = at("u_light_color");
  p.light_range = at("u_light_range");
  return p;
}

SceneRenderer::SceneRenderer() {
  lit_ = make_program(false, false);
  plain_ = make_program(false, true);
  depth_ = make_program(true, false);
  sky_program_ = gl::compile_program(kSkyVertex, kSkyFragment);
  depth_copy_program_ = gl::compile_program(kDepthCopyVertex, kDepthCopyFragment);
  glUseProgram(depth_copy_program_);
  glUniform1i(glGetUniformLocation(depth_copy_program_, "u_depth"), 0);
  glGenSamplers(1, &raw_depth_sampler_);  // reads stored depths, not comparisons
  glSamplerParameteri(raw_depth_sampler_, GL_TEXTURE_COMPARE_MODE, GL_NONE);
  glSamplerParameteri(raw_depth_sampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(raw_depth_sampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenVertexArrays(1, &depth_copy_vao_);
  glGenBuffers(1, &depth_copy_vbo_);
  glBindVertexArray(depth_copy_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, depth_copy_vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
  sky_forward_ = glGetUniformLocation(sky_program_, "u_forward");
  sky_right_ = glGetUniformLocation(sky_program_, "u_right");
  sky_up_ = glGetUniformLocation(sky_program_, "u_up");
  sky_horizon_ = glGetUniformLocation(sky_program_, "u_horizon");
  sky_zenith_ = glGetUniformLocation(sky_program_, "u_zenith");
  glGenVertexArrays(1, &sky_vao_);
  glGenBuffers(static_cast<GLsizei>(instance_buffers_.size()), instance_buffers_.data());
  builtin_["box"] = upload_mesh(box_mesh());
  builtin_["plane"] = upload_mesh(plane_mesh());
  builtin_["sphere"] = upload_mesh(sphere_mesh());
  builtin_["capsule"] = upload_mesh(capsule_mesh());
  builtin_["cylinder"] = upload_mesh(cylinder_mesh());
}

SceneRenderer::~SceneRenderer() {
  for (auto& [name, mesh] : builtin_) release(mesh);
  for (auto& [p, mesh] : model_meshes_) release(mesh);
  for (auto& [key, posed] : skinned_) release(posed.mesh);
  glDeleteBuffers(static_cast<GLsizei>(instance_buffers_.size()), instance_buffers_.data());
  glDeleteVertexArrays(1, &sky_vao_);
  for (auto* p : {&lit_, &plain_, &depth_}) glDeleteProgram(p->id);
  glDeleteProgram(sky_program_);
  glDeleteProgram(depth_copy_program_);
  glDeleteSamplers(1, &raw_depth_sampler_);
  glDeleteBuffers(1, &depth_copy_vbo_);
  glDeleteVertexArrays(1, &depth_copy_vao_);
  release_shadow_map(still_map_);
  release_shadow_map(shadow_map_);
  glDeleteRenderbuffers(1, &msaa_color_);
  glDeleteRenderbuffers(1, &msaa_depth_);
  glDeleteFramebuffers(1, &msaa_fbo_);
}

const GpuMesh& SceneRenderer::mesh_of(const ModelPrimitive& p) {
  auto it = model_meshes_.find(&p);
  if (it != model_meshes_.end()) return it->second;
  return model_meshes_[&p] = upload_mesh(p);
}

SceneRenderer::Movement SceneRenderer::movement(const MeshRenderer& mr, const Mat4& world,
                                                const std::vector<Mat4>& pose) {
  Motion& m = motion_[&mr];
  bool same_place = m.seen && m.world.m == world.m;
  bool same_pose = m.seen && m.pose.size() == pose.size() &&
                   std::equal(pose.begin(), pose.end(), m.pose.begin(), [](const Mat4& a, const Mat4& b) { return a.m == b.m; });
  m.still_frames = same_place && same_pose ? m.still_frames + 1 : 0;
  m.world = world;
  m.pose = pose;
  m.seen = frame_;
  return {!same_pose, m.still_frames < kStillFrames};
}

const GpuMesh& SceneRenderer::posed_mesh(const MeshRenderer& mr, const ModelPrimitive& p, const std::vector<Mat4>& joints,
                                         bool pose_changed) {
  Posed& posed = skinned_[{&mr, &p}];
  if (!posed.mesh.vao) {
    posed.mesh = upload_mesh(p);
    pose_changed = true;
  }
  if (pose_changed) {
    skin(p, joints, posed_vertices_);
    update_vertices(posed.mesh, posed_vertices_);
  }
  posed.seen = frame_;
  return posed.mesh;
}

void SceneRenderer::collect(const SceneManager& scenes) {
  batches_.clear();
  ++frame_;
  std::map<std::tuple<const GpuMesh*, const Material*, bool, bool, bool>, size_t> shared;
  auto add = [&](const GpuMesh& mesh, const Material* material, bool world_uv, bool player, bool moving,
                 const Mat4& model, const Color& tint) {
    bool mirrored = mirrors(model);
    auto key = std::tuple{&mesh, material, player, moving, mirrored};
    auto it = shared.find(key);
    if (it == shared.end()) {
      it = shared.emplace(key, batches_.size()).first;
      batches_.push_back({&mesh, material, world_uv, player, moving, mirrored, {}});
    }
    batches_[it->second].instances.push_back(instance(model, tint));
  };
  auto report = [&](const std::string& what) {
    if (reported_.insert(what).second) log().info("{}", what);
  };
  const MaterialLibrary* materials = nullptr;
  try {
    materials = &MaterialLibrary::shipped();
  } catch (const MaterialError& e) {
    report(e.what());
  }
  auto material_of = [&](const std::string& name) -> const Material* {
    if (name.empty() || !materials) return nullptr;
    try {
      return &materials->get(name);
    } catch (const MaterialError& e) {
      report(e.what());
      return nullptr;
    }
  };

  for (MeshRenderer& mr : scenes.live<MeshRenderer>()) {
    if (!mr.active_and_enabled()) continue;
    const SceneObject& object = mr.object();
    Mat4 world = world_matrix(object);
    Color tint{linear(mr.color.r), linear(mr.color.g), linear(mr.color.b), mr.color.a};
    bool player = belongs_to_player(object);
    if (mr.model.empty()) {
      auto it = builtin_.find(mr.mesh);
      if (it == builtin_.end()) {
        report(fmt::format("unknown mesh \"{}\" on \"{}\": not drawn", mr.mesh, object.path()));
        continue;
      }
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
    if (std::find(held_.begin(), held_.end(), model) == held_.end()) held_.push_back(model);
    auto* clips = object.get_component<ClipPlayer>();
    Pose pose = clips && clips->enabled() ? clips->pose(*model) : model->rest_pose();
    auto nodes = model->node_matrices(pose);
    std::vector<Mat4> joints;
    if (!model->joints.empty()) joints = model->joint_matrices(nodes);
    Movement move = movement(mr, world, nodes);  // a body that has fallen stands still
    for (size_t i = 0; i < model->nodes.size(); ++i) {
      const ModelNode& node = model->nodes[i];
      if (node.mesh < 0 || node.collision) continue;
      for (auto& prim : model->meshes[node.mesh]) {
        const Material* material = material_of(prim.material);
        if (node.skinned && !joints.empty()) {
          // Posed here once a frame for every pass (software GL skins slowly, and twice).
          add(posed_mesh(mr, prim, joints, move.pose_changed), material, false, player, move.moving, world, tint);
        } else {
          add(mesh_of(prim), material, false, player, move.moving, world * nodes[i], tint);
        }
      }
    }
  }
  std::erase_if(motion_, [this](const auto& entry) { return entry.second.seen != frame_; });
  for (auto it = skinned_.begin(); it != skinned_.end();) {
    if (it->second.seen == frame_) {
      ++it;
    } else {
      release(it->second.mesh);
      it = skinned_.erase(it);
    }
  }
}

void SceneRenderer::draw_batches(const Mat4& view_projection, const Vec3& eye, Pass pass) {
  bool depth_only = pass == Pass::StillCasters || pass == Pass::MovingCasters;
  auto drawn = [pass](const Batch& b) {
    switch (pass) {
      case Pass::Scene:
        return !b.player;
      case Pass::Player:
        return b.player;
      case Pass::StillCasters:
        return !b.player && !b.moving;
      case Pass::MovingCasters:
        break;
    }
    return !b.player && b.moving;
  };
  Frustum frustum = frustum_of(view_projection), camera = frustum_of(camera_view_projection_);
  QualityLevel q = level(quality_);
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
  glActiveTexture(GL_TEXTURE0);  // a texture loaded on the way is bound there, never over the shadow map
  for (auto& b : batches_) {
    if (!drawn(b)) continue;
    size_t first = visible.size();
    float biggest = 0, nearest = kFar;
    GpuTexture base = depth_only ? GpuTexture{} : textures_.colour(b.material ? b.material->base : "", q.textures);
    bool translucent = base.translucent;
    for (auto& inst : b.instances) {
      auto [centre, r] = bounds_of(*b.mesh, inst);
      if (!sphere_visible(frustum, centre, r)) continue;
      if (pass == Pass::MovingCasters && !shadow_may_show(camera, centre, r)) continue;
      biggest = std::max(biggest, r);
      nearest = std::min(nearest, (centre - eye).length() - r);
      visible.push_back(inst);
      if (!depth_only && b.material) {
        const Color& t = b.material->tint;
        visible.back().tint[0] *= t.r, visible.back().tint[1] *= t.g, visible.back().tint[2] *= t.b;
        visible.back().tint[3] *= t.a;
      }
      translucent = translucent || visible.back().tint[3] < 1;
    }
    if (visible.size() > first)
      draws.push_back({&b, first, visible.size() - first, biggest, base, translucent && !depth_only, nearest});
  }
  if (draws.empty()) return;
  // Small things first, the ground and the walls last: what they hide is never shaded. What lets
  // the scene show through comes after all that hides it, the farthest first, and alone blends.
  std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
    if (a.translucent != b.translucent) return b.translucent;
    return a.translucent ? a.distance > b.distance : a.size < b.size;
  });
  GLuint buffer = instance_buffers_[next_buffer_++ % instance_buffers_.size()];
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(visible.size() * sizeof(InstanceData)), visible.data(),
               GL_STREAM_DRAW);

  glDisable(GL_BLEND);
  for (const Draw& d : draws) {
    const Batch& b = *d.batch;
    if (d.translucent) glEnable(GL_BLEND);
    const Program& p = depth_only ? depth_ : q.plain ? plain_ : lit_;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.view_projection, 1, GL_FALSE, view_projection.m.data());
    if (!depth_only) {
      glUniform1i(p.world_uv, b.world_uv);
      glUniform1f(p.uv_scale, 1 / (b.material ? b.material->repeat_metres : 4.0f));
      glUniform3f(p.eye, eye.x, eye.y, eye.z);
      glUniform1f(p.roughness, b.material ? b.material->roughness : 0.8f);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, d.base.id);
      if (!q.plain) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, textures_.normal(b.material ? b.material->normal : "", q.textures).id);
      }
    }
    if (b.mesh->winding == Winding::Open) {
      glDisable(GL_CULL_FACE);
    } else {
      // The left-handed world mirrors the picture: faces turning counter-clockwise seen from
      // outside turn clockwise on the screen.
      glEnable(GL_CULL_FACE);
      glFrontFace((b.mesh->winding == Winding::CounterClockwise) != b.mirrored ? GL_CW : GL_CCW);
    }
    point_instances(*b.mesh, buffer, d.first);
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indices, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(d.count));
  }
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void SceneRenderer::draw_shadows(const Vec3& eye) {
  QualityLevel q = level(quality_);
  int size = q.shadow_size;
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  if (size != shadow_size_ || q.shadow_smooth != shadow_smooth_) {
    release_shadow_map(still_map_);
    release_shadow_map(shadow_map_);
    still_drawn_.reset();
    shadow_size_ = size;
    shadow_smooth_ = q.shadow_smooth;
    if (size > 0) {
      still_map_ = make_shadow_map(size, q.shadow_smooth);
      shadow_map_ = make_shadow_map(size, q.shadow_smooth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  }
  sampled_shadow_ = 0;
  if (size <= 0) return;
  // Moved in steps of an eighth of its width (whole texels at every size): the picture of what
  // stands still holds while the player walks about, and the shadows' edges never crawl.
  Quat rot = Quat::look_rotation(-kToSun);
  float step = 2 * kShadowHalfWidth / 8;
  Vec3 centre;  // from the step numbers alone, so the same steps give the very same place
  for (Vec3 axis : {rot.rotate({1, 0, 0}), rot.rotate({0, 1, 0}), rot.rotate({0, 0, 1})})
    centre += axis * (std::round(dot(eye, axis) / step) * step);
  Mat4 light = orthographic(kShadowHalfWidth, kShadowDepth) * view_from(centre, rot);
  Mat4 to_texture = translation({0.5f, 0.5f, 0.5f}) * scaling({0.5f, 0.5f, 0.5f});
  shadow_matrix_ = to_texture * light;

  StillCasters still{centre, {}};
  bool moving = false;
  for (auto& b : batches_) {
    if (b.player) continue;
    moving = moving || b.moving;
    if (!b.moving)
      for (auto& inst : b.instances) {
        still.casters.push_back({b.mesh, {}});
        std::copy(std::begin(inst.model), std::end(inst.model), still.casters.back().model.begin());
      }
  }
  glViewport(0, 0, size, size);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  if (!still_drawn_ || !(*still_drawn_ == still)) {
    glBindFramebuffer(GL_FRAMEBUFFER, still_map_.fbo);
    glClear(GL_DEPTH_BUFFER_BIT);
    draw_batches(light, centre, Pass::StillCasters);
    still_drawn_ = std::move(still);
    shadow_map_current_ = false;
  }
  sampled_shadow_ = still_map_.texture;
  if (moving) {
    // Only where the moving casters lie now and lay last frame does the still picture need
    // copying again; all of it after the still picture was drawn anew.
    std::vector<TexelRect> marks = moving_marks(light, size);
    std::vector<TexelRect> copied = marks;
    if (shadow_map_current_)
      copied.insert(copied.end(), last_marks_.begin(), last_marks_.end());
    else
      copied = {{0, 0, size, size}};
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_map_.fbo);
    copy_depth(still_map_.texture, copied, size);
    shadow_map_current_ = true;
    last_marks_ = std::move(marks);
    draw_batches(light, centre, Pass::MovingCasters);
    sampled_shadow_ = shadow_map_.texture;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

std::vector<SceneRenderer::TexelRect> SceneRenderer::moving_marks(const Mat4& light, int size) const {
  std::vector<TexelRect> marks;
  Frustum view = frustum_of(camera_view_projection_);
  auto texel = [size](float ndc) { return static_cast<int>(std::floor((ndc * 0.5f + 0.5f) * size)); };
  for (auto& b : batches_) {
    if (b.player || !b.moving) continue;
    for (auto& inst : b.instances) {
      auto [world, radius] = bounds_of(*b.mesh, inst);
      if (!shadow_may_show(view, world, radius)) continue;  // left out of the picture too
      Vec3 c = light.transform_point(world);  // orthographic: no divide
      float r = radius / kShadowHalfWidth;
      // A texel's margin for the rounding and the filter's reach.
      TexelRect t{std::max(texel(c.x - r) - 2, 0), std::max(texel(c.y - r) - 2, 0),
                  std::min(texel(c.x + r) + 3, size), std::min(texel(c.y + r) + 3, size)};
      if (t.x0 < t.x1 && t.y0 < t.y1) marks.push_back(t);
    }
  }
  return marks;
}

void SceneRenderer::copy_depth(GLuint from, const std::vector<TexelRect>& rects, int size) {
  if (rects.empty()) return;
  std::vector<float> corners;
  corners.reserve(rects.size() * 12);
  for (const TexelRect& r : rects) {
    float x0 = 2.0f * r.x0 / size - 1, x1 = 2.0f * r.x1 / size - 1, y0 = 2.0f * r.y0 / size - 1,
          y1 = 2.0f * r.y1 / size - 1;
    corners.insert(corners.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
  }
  glBindBuffer(GL_ARRAY_BUFFER, depth_copy_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(), GL_STREAM_DRAW);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthFunc(GL_ALWAYS);
  glUseProgram(depth_copy_program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, from);
  glBindSampler(0, raw_depth_sampler_);
  glBindVertexArray(depth_copy_vao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size() / 2));
  glBindVertexArray(0);
  glBindSampler(0, 0);
  glDepthFunc(GL_LESS);
  glEnable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::draw_sky(float fov, float aspect, const Vec3& f, const Vec3& u, const Vec3& r) {
  float t = std::tan(fov * kPi / 360);
  glUseProgram(sky_program_);
  glUniform3f(sky_forward_, f.x, f.y, f.z);
  glUniform3f(sky_right_, r.x * t * aspect, r.y * t * aspect, r.z * t * aspect);
  glUniform3f(sky_up_, u.x * t, u.y * t, u.z * t);
  glUniform3fv(sky_horizon_, 1, kHorizon);
  glUniform3fv(sky_zenith_, 1, kZenith);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glBindVertexArray(sky_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::ensure_targets(int width, int height) {
  int samples = level(quality_).msaa_samples;
  if (samples == msaa_samples_ && width == msaa_width_ && height == msaa_height_) return;
  glDeleteRenderbuffers(1, &msaa_color_);
  glDeleteRenderbuffers(1, &msaa_depth_);
  glDeleteFramebuffers(1, &msaa_fbo_);
  msaa_fbo_ = msaa_color_ = msaa_depth_ = 0;
  msaa_samples_ = samples, msaa_width_ = width, msaa_height_ = height;
  if (samples <= 0) return;
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &msaa_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, msaa_fbo_);
  glGenRenderbuffers(1, &msaa_color_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaa_color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_color_);
  glGenRenderbuffers(1, &msaa_depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaa_depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaa_depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log().info("no {}× multisampled target: drawing without anti-aliasing", samples);
    glDeleteRenderbuffers(1, &msaa_color_);
    glDeleteRenderbuffers(1, &msaa_depth_);
    glDeleteFramebuffers(1, &msaa_fbo_);
    msaa_fbo_ = msaa_color_ = msaa_depth_ = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void SceneRenderer::draw(const SceneManager& scenes, int width, int height, float player_field_of_view) {
  glViewport(0, 0, width, height);
  Camera* camera = active_camera(scenes);
  glClearColor(0.08f, 0.09f, 0.11f, 1);
  if (!camera || width <= 0 || height <= 0) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  const SceneObject& eye = camera->object();
  float fov = camera->field_of_view;
  if (player_field_of_view > 0 && belongs_to_player(eye)) fov = player_field_of_view;
  fov *= camera->zoom;
  float aspect = static_cast<float>(width) / height;
  Vec3 eye_pos = eye.transform.position();
  Quat eye_rot = eye.transform.rotation() * camera->view_offset;
  Mat4 view = view_from(eye_pos, eye_rot);
  Mat4 view_projection = perspective(fov, aspect, kNear, kFar) * view;
  Vec3 forward = eye_rot.rotate({0, 0, 1});

  camera_view_projection_ = view_projection;
  collect(scenes);
  effects_.collect(scenes, eye_pos);
  glEnable(GL_DEPTH_TEST);
  draw_shadows(eye_pos);

  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  ensure_targets(width, height);
  if (msaa_fbo_) glBindFramebuffer(GL_FRAMEBUFFER, msaa_fbo_);
  glViewport(0, 0, width, height);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  QualityLevel q = level(quality_);
  for (auto* p : {&lit_, &plain_}) {
    glUseProgram(p->id);
    glUniform1i(p->base, 0);
    glUniform1i(p->normal_map, 1);
    glUniform1i(p->shadow, 2);
    glUniform1i(p->shadow_on, sampled_shadow_ != 0);
    glUniform1i(p->shadow_taps, q.shadow_taps);
    glUniform1f(p->shadow_texel, shadow_size_ > 0 ? 1.0f / shadow_size_ : 0.0f);
    glUniformMatrix4fv(p->shadow_matrix, 1, GL_FALSE, shadow_matrix_.m.data());
    glUniform3f(p->to_sun, kToSun.x, kToSun.y, kToSun.z);
    glUniform3fv(p->sun, 1, kSun);
    glUniform3fv(p->sky_ambient, 1, kSkyAmbient);
    glUniform3fv(p->ground_ambient, 1, kGroundAmbient);
    // The fog meets the sky's horizon after each program's own sRGB curve.
    bool plain = p == &plain_;
    auto fog = [&](float c) { return plain ? c * c : linear(c); };
    glUniform3f(p->fog_color, fog(kHorizon[0]), fog(kHorizon[1]), fog(kHorizon[2]));
    glUniform2f(p->fog_range, kFogStart, kFogEnd);
    const LightSet& lights = effects_.lights();
    glUniform1i(p->light_count, lights.count);
    glUniform3fv(p->light_position, LightSet::kMax, lights.position.data());
    glUniform3fv(p->light_color, LightSet::kMax, lights.color.data());
    glUniform1fv(p->light_range, LightSet::kMax, lights.range.data());
  }
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, sampled_shadow_);
  draw_batches(view_projection, eye_pos, Pass::Scene);
  draw_sky(fov, aspect, forward, eye_rot.rotate({0, 1, 0}), eye_rot.rotate({1, 0, 0}));
  effects_.draw(view_projection, eye_pos, eye_rot, false);
  // The player's gun over a fresh depth: a wall in front never cuts into it.
  glClear(GL_DEPTH_BUFFER_BIT);
  draw_batches(view_projection, eye_pos, Pass::Player);
  effects_.draw(view_projection, eye_pos, eye_rot, true);
  glActiveTexture(GL_TEXTURE0);

  if (msaa_fbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  }
  glDisable(GL_DEPTH_TEST);
}

}  // namespace fl
