#pragma once
// The sun's depth picture around the eye, for the scene's shadows. Two are kept: what has stood
// still a while, drawn again only when one of those casters moves, comes or goes (or the picture
// moves with the eye, in steps, or the sun turns); and a copy of it with the moving casters added
// each frame, copied again only where they lie now and lay the frame before.
#include <epoxy/gl.h>

#include <array>
#include <optional>
#include <vector>

#include "engine/render/frustum.h"
#include "engine/render/sdl/batch_renderer.h"

namespace fl {

struct WorldLight;

class SunShadows {
 public:
  SunShadows();
  ~SunShadows();
  SunShadows(const SunShadows&) = delete;
  SunShadows& operator=(const SunShadows&) = delete;

  // Draws this frame's picture with `drawer` (the frame's batches, seen by the camera's
  // `camera_view_projection`); restores the bound framebuffer.
  void draw(const std::vector<Batch>& batches, BatchRenderer& drawer, const QualityFeatures& quality,
            const WorldLight& light, const Vec3& eye, const Mat4& camera_view_projection);
  // The picture the scene reads (0 without shadows), what takes the world into it, and its size.
  GLuint texture() const { return sampled_; }
  const Mat4& matrix() const { return matrix_; }
  int size() const { return size_; }

 private:
  struct DepthPicture {
    GLuint texture = 0, fbo = 0;
  };
  static DepthPicture make_picture(int size, bool smooth);
  static void release(DepthPicture& picture);
  void resize(const QualityFeatures& quality);
  // The still casters' places, and where the picture lay, when it was drawn.
  struct StillCasters {
    struct Caster {
      const GpuMesh* mesh;
      std::array<float, 16> model;
      bool operator==(const Caster&) const = default;
    };
    Vec3 centre, to_sun;
    std::vector<Caster> casters;
    bool operator==(const StillCasters&) const = default;
  };
  // A rectangle of the picture in texels, ends excluded.
  struct TexelRect {
    int x0, y0, x1, y1;
  };
  // Where in the picture (`light`) the moving casters that may show lie.
  std::vector<TexelRect> moving_marks(const std::vector<Batch>& batches, const Mat4& light,
                                      const ShadowReceivers& receivers) const;
  // Into the bound depth target, over the rectangles, the stored depths of `from`.
  void copy_depth(GLuint from, const std::vector<TexelRect>& rects);

  DepthPicture still_, with_moving_;
  std::optional<StillCasters> still_drawn_;
  // Whether `with_moving_` is `still_` but where the moving casters lay last frame (`last_marks_`).
  bool with_moving_current_ = false;
  std::vector<TexelRect> last_marks_;
  GLuint sampled_ = 0;
  int size_ = 0;
  bool smooth_ = false;
  Mat4 matrix_;
  GLuint copy_program_ = 0, raw_depth_sampler_ = 0, copy_vao_ = 0, copy_vbo_ = 0;
};

}  // namespace fl
