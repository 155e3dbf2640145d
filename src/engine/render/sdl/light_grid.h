#pragma once
// The point lights a frame draws with, without a pass a light: the lights shining in view (up to
// the quality's number, nearest the eye first) and a grid laid over the ground under them, each
// cell listing the lights that reach it. A pixel reads its cell's list from a texture buffer and
// adds only those lights.
#include <epoxy/gl.h>

#include <vector>

#include "engine/render/frustum.h"

namespace fl {

class SceneManager;
struct WorldLight;

class LightGrid {
 public:
  // Texture units the scene's programs read the lights and the cells' lists from.
  static constexpr GLint kLightsUnit = 3, kListsUnit = 4;

  LightGrid();
  ~LightGrid();
  LightGrid(const LightGrid&) = delete;
  LightGrid& operator=(const LightGrid&) = delete;

  // Once a frame: the lights shining in `world` whose reach meets the view, at most `most`.
  void collect(const SceneManager& scenes, const WorldLight& world, const Frustum& view, const Vec3& eye, int most);
  // Binds the frame's lights and lists to their units.
  void bind() const;
  int count() const { return static_cast<int>(lights_.size()); }
  // The grid on the ground (x, z): its corner, a cell's side, and how many cells across and deep.
  float origin_x() const { return origin_x_; }
  float origin_z() const { return origin_z_; }
  float cell() const { return cell_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  struct Light {
    Vec3 position;
    float range;
    Color color;  // linear, times its intensity
  };
  void build_cells();
  void upload();

  std::vector<Light> lights_;
  float origin_x_ = 0, origin_z_ = 0, cell_ = 1;
  int columns_ = 0, rows_ = 0;
  std::vector<GLint> lists_;  // each cell's (first, count) pair, then the light numbers they point at
  std::vector<float> data_;   // two texels a light: position and range, colour
  GLuint light_buffer_ = 0, light_texture_ = 0, list_buffer_ = 0, list_texture_ = 0;
};

}  // namespace fl
