#pragma once
// What the scene renderer keeps on the GPU: vertex and index buffers of model primitives (and of
// the built-in meshes), and textures read from PNG files with their mipmaps.
#include <epoxy/gl.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "engine/core/math.h"
#include "engine/render/material_library.h"
#include "engine/render/model.h"
#include "engine/render/sdl/png_file.h"

namespace fl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indices = 0;
  Vec3 centre;  // of the bounding sphere, in mesh space
  float radius = 0;
  Winding winding = Winding::Open;  // closed meshes are drawn front faces only
};

// Uploads a primitive (position, normal, tangent, uv and colour at locations 0–4); its vertex array
// also reads per-instance attributes (a model matrix at locations 6–9 and a tint at 10), from where
// point_instances says.
GpuMesh upload_mesh(const ModelPrimitive& primitive);
void release(GpuMesh& mesh);
// New vertices for an uploaded mesh (as many as before, in the same order), bounds included.
void update_vertices(GpuMesh& mesh, const std::vector<ModelVertex>& vertices);

struct InstanceData {
  float model[16];
  float tint[4];
};

// Binds the mesh's vertex array, its instances starting at element `first` of `buffer`.
void point_instances(const GpuMesh& mesh, GLuint buffer, size_t first);

// How textures are kept and sampled at a quality.
struct TextureSampling {
  int skip_levels = 0;   // the largest mipmaps left out (smaller textures for low quality)
  float anisotropy = 1;  // the most the driver may use (1: plain trilinear, cheapest in software)
  // False for software GL: colour stays as stored (the shader squares it instead of the driver
  // decoding sRGB per texel) and only the nearest mipmap is read.
  bool exact = true;
  auto operator<=>(const TextureSampling&) const = default;
};

// A texture, and whether any of its texels lets what is behind show through.
struct GpuTexture {
  GLuint id = 0;
  bool translucent = false;
};

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of a PNG file (sRGB colour or linear data); a 1×1 white (or flat normal) one when
  // `file` is empty. A file that does not load is logged once and gives the fallback.
  GpuTexture colour(const std::filesystem::path& file, const TextureSampling& sampling);
  GpuTexture normal(const std::filesystem::path& file, const TextureSampling& sampling);
  // A material's colour and normal pictures: its files, or the pictures its model carries.
  GpuTexture colour(const Material& material, const TextureSampling& sampling);
  GpuTexture normal(const Material& material, const TextureSampling& sampling);

 private:
  GpuTexture get(const std::filesystem::path& file, bool srgb, const TextureSampling& sampling, GpuTexture fallback);
  GpuTexture get(const EmbeddedPicture& picture, bool srgb, const TextureSampling& sampling, GpuTexture fallback);
  GpuTexture upload(const RgbaImage& image, bool srgb, const TextureSampling& sampling) const;
  std::map<std::tuple<std::string, bool, TextureSampling>, GpuTexture> textures_;
  GpuTexture white_, flat_;
  float anisotropy_ = 1;
};

}  // namespace fl
