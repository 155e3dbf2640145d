#pragma once
// Draws every active MeshRenderer from the enabled Camera with the highest priority: textured
// materials lit in linear space by one sun (with a shadow map around the view) and light from
// the sky above and the ground below, linear fog, a gradient sky; the picture is written sRGB.
// Repeated meshes are drawn instanced, what lies outside the view is left out, and closed meshes
// are drawn front faces only (open ones from both sides). The player's own objects (the
// first-person gun) draw last over a cleared depth, so walls never cut them.
//
// Mesh sizes before the object's scale: box, sphere and cylinder fill the 1×1×1 cube (so a box
// collider of size 1 fits them); capsule 1 across and 2 tall (a capsule collider of radius 0.5,
// height 2); plane 10×10 on the ground (x/z), facing up. All are centred on the object. Their
// textures are laid in world space (repeating every material's `repeat_metres`), so a stretched
// box is not stretched texture.
#include <epoxy/gl.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/matrix.h"
#include "engine/render/sdl/effects_renderer.h"
#include "engine/render/sdl/gpu_assets.h"

namespace fl {

class Camera;
class SceneManager;
class SceneObject;
class MaterialLibrary;
class MeshRenderer;
struct Material;

// The camera the renderer uses, or null when no camera is on (menus).
Camera* active_camera(const SceneManager& scenes);
// Whether the object is the player or part of it (tag "Player" on it or a parent).
bool belongs_to_player(const SceneObject& object);

// "fireline.quality": 0 low, 1 medium, 2 high.
enum class Quality { Low = 0, Medium = 1, High = 2 };
// The default where nothing is saved: low on a software GL renderer, else high.
Quality default_quality(const std::string& gl_renderer);

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void set_quality(Quality q) { quality_ = q; }
  Quality quality() const { return quality_; }

  // Clears the target and draws the scene. `player_field_of_view` > 0 replaces the field of view
  // of the player's own camera (a setting); other cameras keep theirs.
  void draw(const SceneManager& scenes, int width, int height, float player_field_of_view);

 private:
  struct Program {
    GLuint id = 0;
    GLint view_projection = -1, shadow_matrix = -1, world_uv = -1, uv_scale = -1, base = -1, normal_map = -1,
          shadow = -1, roughness = -1, to_sun = -1, sun = -1, sky_ambient = -1, ground_ambient = -1, fog_color = -1,
          fog_range = -1, eye = -1, shadow_taps = -1, shadow_texel = -1, shadow_on = -1, light_count = -1,
          light_position = -1, light_color = -1, light_range = -1;
  };
  // One draw: a mesh with one material, at one or more places.
  struct Batch {
    const GpuMesh* mesh = nullptr;
    const Material* material = nullptr;
    bool world_uv = false;
    bool player = false;
    bool moving = false;       // lately moved or posed otherwise: drawn into the sun's picture each frame
    bool mirrored = false;     // placed with a negative scale: its faces turn the other way round
    std::vector<InstanceData> instances;
  };

  // What a pass draws: the scene; the player's own objects over it; into the sun's depth picture,
  // what has stood still a while (drawn again only when one of those moves, comes or goes) or the rest.
  enum class Pass { Scene, Player, StillCasters, MovingCasters };
  struct ShadowMap {
    GLuint texture = 0, fbo = 0;
  };
  // The still casters' places when their picture was drawn.
  struct StillCasters {
    struct Caster {
      const GpuMesh* mesh;
      std::array<float, 16> model;
      bool operator==(const Caster&) const = default;
    };
    Vec3 centre;
    std::vector<Caster> casters;
    bool operator==(const StillCasters& o) const { return centre == o.centre && casters == o.casters; }
  };

  Program make_program(bool depth_only, bool plain);
  static ShadowMap make_shadow_map(int size, bool smooth);
  static void release_shadow_map(ShadowMap& map);
  void collect(const SceneManager& scenes);
  // Whether the model's pose changed since the last frame, and whether the object or its pose
  // changed within the last kStillFrames frames; notes both.
  struct Movement {
    bool pose_changed, moving;
  };
  Movement movement(const MeshRenderer& mr, const Mat4& world, const std::vector<Mat4>& pose);
  // The object's own copy of a skinned primitive, posed anew when the pose changed.
  const GpuMesh& posed_mesh(const MeshRenderer& mr, const ModelPrimitive& p, const std::vector<Mat4>& joints,
                            bool pose_changed);
  const GpuMesh& mesh_of(const ModelPrimitive& p);
  void draw_shadows(const Vec3& eye);
  // A rectangle of the sun's picture in texels, ends excluded.
  struct TexelRect {
    int x0, y0, x1, y1;
  };
  // Where in the sun's picture (`light`, of `size` texels) the moving casters lie.
  std::vector<TexelRect> moving_marks(const Mat4& light, int size) const;
  // Into the bound depth target, over the rectangles, the stored depths of `from` (both of `size`).
  void copy_depth(GLuint from, const std::vector<TexelRect>& rects, int size);
  void draw_sky(float fov, float aspect, const Vec3& eye_forward, const Vec3& eye_up, const Vec3& eye_right);
  void draw_batches(const Mat4& view_projection, const Vec3& eye, Pass pass);
  void ensure_targets(int width, int height);

  Quality quality_ = Quality::High;
  Program lit_, plain_, depth_;
  GLuint sky_program_ = 0, sky_vao_ = 0;
  GLuint depth_copy_program_ = 0, raw_depth_sampler_ = 0, depth_copy_vao_ = 0, depth_copy_vbo_ = 0;
  GLint sky_forward_ = -1, sky_right_ = -1, sky_up_ = -1, sky_horizon_ = -1, sky_zenith_ = -1;
  // Each pass uploads its instances once, into the next of these: a buffer the driver may still be
  // drawing from is never written (software GL would wait for it).
  std::array<GLuint, 4> instance_buffers_{};  // a frame has up to four passes
  size_t next_buffer_ = 0;
  std::map<std::string, GpuMesh> builtin_;
  std::map<const ModelPrimitive*, GpuMesh> model_meshes_;
  struct Posed {
    GpuMesh mesh;
    unsigned seen = 0;  // the frame it was last drawn in
  };
  std::map<std::pair<const MeshRenderer*, const ModelPrimitive*>, Posed> skinned_;
  std::vector<ModelVertex> posed_vertices_;  // room for posing, kept between frames
  std::vector<std::shared_ptr<const Model>> held_;  // the models whose primitives are uploaded
  TextureCache textures_;
  EffectsRenderer effects_;
  std::vector<Batch> batches_;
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
  // The sun's depth pictures: what stands still, kept; and that with what moves added each frame.
  ShadowMap still_map_, shadow_map_;
  std::optional<StillCasters> still_drawn_;
  // The moving casters' picture is the still one but where they lay last frame (`last_marks_`).
  bool shadow_map_current_ = false;
  std::vector<TexelRect> last_marks_;
  GLuint sampled_shadow_ = 0;  // the one the scene reads; 0 without shadows
  int shadow_size_ = 0;
  bool shadow_smooth_ = false;
  Mat4 shadow_matrix_;
  Mat4 camera_view_projection_;  // this frame's: moving casters whose shadows cannot show are left out
  // The frame's multisampled target.
  GLuint msaa_fbo_ = 0, msaa_color_ = 0, msaa_depth_ = 0;
  int msaa_width_ = 0, msaa_height_ = 0, msaa_samples_ = 0;
};

}  // namespace fl
