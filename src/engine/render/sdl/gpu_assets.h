#pragma once
// What the scene renderer keeps on the GPU: vertex and index buffers of model primitives (and of
// the built-in meshes), and textures read from PNG files with their mipmaps.
#include <epoxy/gl.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "engine/core/math.h"
#include "engine/render/model.h"

namespace fl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indices = 0;
  Vec3 centre;  // of the bounding sphere, in mesh space
  float radius = 0;
};

// Uploads a primitive; its vertex array also reads per-instance attributes (a model matrix at
// locations 6–9 and a tint at 10), from where point_instances says.
GpuMesh upload_mesh(const ModelPrimitive& primitive);
void release(GpuMesh& mesh);

struct InstanceData {
  float model[16];
  float tint[4];
};

// Binds the mesh's vertex array, its instances starting at element `first` of `buffer`.
void point_instances(const GpuMesh& mesh, GLuint buffer, size_t first);

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of a PNG file (sRGB colour or linear data); a 1×1 white (or flat normal) one when
  // `file` is empty. A file that does not load is logged once and gives the fallback.
  // `skip_levels` leaves out the largest mipmaps (smaller textures for low quality);
  // `anisotropy` is the most the driver may use (1: plain trilinear, cheapest in software).
  GLuint colour(const std::filesystem::path& file, int skip_levels, float anisotropy);
  GLuint normal(const std::filesystem::path& file, int skip_levels, float anisotropy);

 private:
  GLuint get(const std::filesystem::path& file, bool srgb, int skip_levels, float anisotropy, GLuint fallback);
  std::map<std::tuple<std::string, int, float>, GLuint> textures_;
  GLuint white_ = 0, flat_ = 0;
  float anisotropy_ = 1;
};

}  // namespace fl
