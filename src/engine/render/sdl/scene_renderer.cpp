#include "engine/render/sdl/scene_renderer.h"

#include <cmath>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sdl/gl_math.h"
#include "engine/render/sdl/gl_program.h"

namespace fl {

namespace {

constexpr float kPi = 3.14159265f;
// Sky and fog share a colour so far objects fade into the background.
constexpr float kSky[3] = {0.62f, 0.71f, 0.80f};
constexpr float kFogStart = 40, kFogEnd = 250;
constexpr float kNear = 0.05f, kFar = 600;
const Vec3 kToLight = Vec3{-0.4f, 1.0f, -0.3f}.normalized();

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_mvp;
uniform mat4 u_model_view;
uniform mat3 u_normal;
out vec3 v_normal;
out float v_depth;
void main() {
  gl_Position = u_mvp * vec4(a_pos, 1.0);
  v_normal = u_normal * a_normal;
  v_depth = -(u_model_view * vec4(a_pos, 1.0)).z;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 v_normal;
in float v_depth;
uniform vec4 u_color;
uniform vec3 u_light;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
out vec4 out_color;
void main() {
  float diffuse = max(dot(normalize(v_normal), u_light), 0.0);
  vec3 lit = u_color.rgb * (0.38 + 0.62 * diffuse);
  float fog = clamp((v_depth - u_fog_range.x) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
  out_color = vec4(mix(lit, u_fog_color, fog), u_color.a);
}
)";

// A point of a profile turned about the y axis: radius, height, and the normal's (radial, y) parts.
struct ProfilePoint {
  float r, y, nr, ny;
};

void push(std::vector<float>& out, const Vec3& p, const Vec3& n) {
  out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

std::vector<float> lathe(const std::vector<ProfilePoint>& profile, int segments = 24) {
  std::vector<float> out;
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

std::vector<float> box_vertices() {
  std::vector<float> out;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float sign : {1.0f, -1.0f}) {
      Vec3 n = axes[a] * sign, u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f, c = n * 0.5f;
      Vec3 p0 = c - u - v, p1 = c + u - v, p2 = c + u + v, p3 = c - u + v;
      push(out, p0, n), push(out, p1, n), push(out, p2, n);
      push(out, p0, n), push(out, p2, n), push(out, p3, n);
    }
  return out;
}

std::vector<float> plane_vertices() {
  std::vector<float> out;
  Vec3 n{0, 1, 0};
  push(out, {-5, 0, -5}, n), push(out, {5, 0, -5}, n), push(out, {5, 0, 5}, n);
  push(out, {-5, 0, -5}, n), push(out, {5, 0, 5}, n), push(out, {-5, 0, 5}, n);
  return out;
}

std::vector<float> sphere_vertices() {
  std::vector<ProfilePoint> p;
  arc(p, 0, kPi, 0, 16);
  return lathe(p);
}

std::vector<float> capsule_vertices() {
  std::vector<ProfilePoint> p;
  arc(p, 0, kPi / 2, 0.5f, 8);
  arc(p, kPi / 2, kPi, -0.5f, 8);
  return lathe(p);
}

std::vector<float> cylinder_vertices() {
  return lathe({{0, 0.5f, 0, 1},
                {0.5f, 0.5f, 0, 1},
                {0.5f, 0.5f, 1, 0},
                {0.5f, -0.5f, 1, 0},
                {0.5f, -0.5f, 0, -1},
                {0, -0.5f, 0, -1}});
}

}  // namespace

bool belongs_to_player(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (o->tag == "Player") return true;
  return false;
}

Camera* active_camera(const SceneManager& scenes) {
  Camera* best = nullptr;
  for (auto& h : scenes.live_components())
    if (auto* cam = dynamic_cast<Camera*>(h.get()); cam && cam->active_and_enabled())
      if (!best || cam->priority > best->priority) best = cam;
  return best;
}

SceneRenderer::SceneRenderer() {
  program_ = gl::compile_program(kVertex, kFragment);
  u_mvp_ = glGetUniformLocation(program_, "u_mvp");
  u_model_view_ = glGetUniformLocation(program_, "u_model_view");
  u_normal_ = glGetUniformLocation(program_, "u_normal");
  u_color_ = glGetUniformLocation(program_, "u_color");
  u_light_ = glGetUniformLocation(program_, "u_light");
  u_fog_color_ = glGetUniformLocation(program_, "u_fog_color");
  u_fog_range_ = glGetUniformLocation(program_, "u_fog_range");
  upload("box", box_vertices());
  upload("plane", plane_vertices());
  upload("sphere", sphere_vertices());
  upload("capsule", capsule_vertices());
  upload("cylinder", cylinder_vertices());
}

SceneRenderer::~SceneRenderer() {
  for (auto& [name, mesh] : meshes_) {
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteVertexArrays(1, &mesh.vao);
  }
  glDeleteProgram(program_);
}

void SceneRenderer::upload(const std::string& name, const std::vector<float>& vertices) {
  Mesh m;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  m.vertices = static_cast<GLsizei>(vertices.size() / 6);
  meshes_[name] = m;
}

void SceneRenderer::draw(const SceneManager& scenes, int width, int height, float player_field_of_view) {
  glViewport(0, 0, width, height);
  glClearColor(kSky[0], kSky[1], kSky[2], 1);
  Camera* camera = active_camera(scenes);
  if (!camera) glClearColor(0.08f, 0.09f, 0.11f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera || width <= 0 || height <= 0) return;

  const SceneObject& eye = camera->object();
  float fov = camera->field_of_view;
  if (player_field_of_view > 0 && belongs_to_player(eye)) fov = player_field_of_view;
  fov *= camera->zoom;
  gl::Mat4 view = gl::view_from(eye.transform.position(), eye.transform.rotation());
  gl::Mat4 projection = gl::perspective(fov, static_cast<float>(width) / height, kNear, kFar);

  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // the left-handed world mirrors winding; two-sided is simplest
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform3f(u_light_, kToLight.x, kToLight.y, kToLight.z);
  glUniform3f(u_fog_color_, kSky[0], kSky[1], kSky[2]);
  glUniform2f(u_fog_range_, kFogStart, kFogEnd);

  for (auto& h : scenes.live_components()) {
    auto* mr = dynamic_cast<MeshRenderer*>(h.get());
    if (!mr || !mr->active_and_enabled()) continue;
    auto it = meshes_.find(mr->mesh);
    if (it == meshes_.end()) {
      if (reported_.insert(mr->mesh).second)
        log().info("unknown mesh \"{}\" on \"{}\": not drawn", mr->mesh, mr->object().path());
      continue;
    }
    gl::Mat4 model = gl::world_matrix(mr->object());
    gl::Mat4 model_view = view * model;
    gl::Mat4 mvp = projection * model_view;
    auto normal = gl::normal_matrix(model);
    glUniformMatrix4fv(u_mvp_, 1, GL_FALSE, mvp.m.data());
    glUniformMatrix4fv(u_model_view_, 1, GL_FALSE, model_view.m.data());
    glUniformMatrix3fv(u_normal_, 1, GL_FALSE, normal.data());
    glUniform4f(u_color_, mr->color.r, mr->color.g, mr->color.b, mr->color.a);
    glBindVertexArray(it->second.vao);
    glDrawArrays(GL_TRIANGLES, 0, it->second.vertices);
  }
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace fl
