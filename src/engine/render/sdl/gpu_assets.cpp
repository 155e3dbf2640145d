/*
 * Turns model primitives into vertex arrays with bounds, and pictures into cached, mipmapped
 * textures. A mesh goes through upload_mesh(), then point_instances() before an instanced draw,
 * and release() at the end; update_vertices() may replace its vertices in between. TextureCache
 * looks each request up by source, colour space and sampling, and decodes and uploads only on a
 * miss. It owns the textures it hands out, so their ids die with the cache. All of this needs a
 * current GL context.
 */
#include "engine/render/sdl/gpu_assets.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/log.h"
#include "engine/render/sdl/png_file.h"

namespace fl {

namespace {

// The sphere around the bounding box: its middle and half its diagonal. A box from (0, 0, 0) to
// (2, 4, 4) gives centre (1, 2, 2) and radius 3. Without vertices the bounds stay as they were.
void set_bounds(GpuMesh& m, const std::vector<ModelVertex>& vertices) {
  if (vertices.empty()) return;
  Vec3 lo = vertices[0].position, hi = lo;
  for (auto& v : vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  m.centre = (lo + hi) * 0.5f;
  m.radius = (hi - lo).length() * 0.5f;
}

}  // namespace

GpuMesh upload_mesh(const ModelPrimitive& p) {
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ebo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(p.vertices.size() * sizeof(ModelVertex)), p.vertices.data(),
               GL_STATIC_DRAW);
  constexpr GLsizei stride = sizeof(ModelVertex);
  // With a buffer bound, GL takes the pointer argument as a byte offset into that buffer.
  auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, tangent)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, uv)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, color)));
  // Only switched on here, advancing once an instance: their pointers come from point_instances(),
  // which must run before the mesh is drawn.
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(6 + i);
    glVertexAttribDivisor(6 + i, 1);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(p.indices.size() * sizeof(std::uint32_t)),
               p.indices.data(), GL_STATIC_DRAW);
  // The vertex array remembers its element buffer, so it is unbound before anything else can bind
  // another one.
  glBindVertexArray(0);
  m.indices = static_cast<GLsizei>(p.indices.size());
  m.winding = outward_winding(p);
  set_bounds(m, p.vertices);
  return m;
}

// The vertex array refers to the buffer by name, so new storage needs no new pointers. Indices and
// winding are kept from the upload, which is why the count and order of vertices must hold.
void update_vertices(GpuMesh& m, const std::vector<ModelVertex>& vertices) {
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ModelVertex)), vertices.data(),
               GL_STREAM_DRAW);
  set_bounds(m, vertices);
}

// Each location takes four floats of an instance: 6 to 9 the matrix, 10 the tint. An instance is
// 80 bytes, so with `first` 2 the tint is read from byte 160 + 64 = 224. The vertex array stays
// bound for the draw that follows.
void point_instances(const GpuMesh& mesh, GLuint buffer, size_t first) {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (GLuint i = 0; i < 5; ++i)
    glVertexAttribPointer(6 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(first * sizeof(InstanceData) + i * 4 * sizeof(float)));
}

void release(GpuMesh& m) {
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ebo);
  glDeleteVertexArrays(1, &m.vao);
  m = {};
}

namespace {

GpuTexture solid_texture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  GpuTexture t;
  const std::uint8_t px[4] = {r, g, b, 255};
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // There is one level only, and GL's default minifying filter expects mipmaps; without this the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return t;
}

}  // namespace

TextureCache::TextureCache() {
  white_ = solid_texture(255, 255, 255);
  flat_ = solid_texture(128, 128, 255);
  // Without the extension the limit stays 1, and upload() then never touches the anisotropy
  // parameter.
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy_);
}

TextureCache::~TextureCache() {
  // Pictures that failed to load are stored under their keys as white_ or flat_, possibly many
  // times over, so those two are skipped here and deleted once below.
  for (auto& [key, t] : textures_)
    if (t.id != white_.id && t.id != flat_.id) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_.id);
  glDeleteTextures(1, &flat_.id);
}

GpuTexture TextureCache::colour(const std::filesystem::path& file, const TextureSampling& sampling) {
  return get(file, true, sampling, white_);
}
GpuTexture TextureCache::normal(const std::filesystem::path& file, const TextureSampling& sampling) {
  return get(file, false, sampling, flat_);
}

// A picture carried by the model wins over the file path.
GpuTexture TextureCache::colour(const Material& material, const TextureSampling& sampling) {
  return material.base_picture ? get(*material.base_picture, true, sampling, white_) : colour(material.base, sampling);
}
GpuTexture TextureCache::normal(const Material& material, const TextureSampling& sampling) {
  return material.normal_picture ? get(*material.normal_picture, false, sampling, flat_)
                                 : normal(material.normal, sampling);
}

GpuTexture TextureCache::get(const std::filesystem::path& file, bool srgb, const TextureSampling& sampling,
                             GpuTexture fallback) {
  if (file.empty()) return fallback;
  // One file used as colour and as normal, or at two samplings, makes separate textures, since
  // format and filters belong to the texture.
  auto key = std::tuple{file.string(), srgb, sampling};
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  RgbaImage img;
  std::string error;
  if (!read_png(file, img, error)) {
    log().info("texture {} does not load: {}", file.string(), error);
    // Storing the fallback keeps later requests with this key from reading the file and logging
    // again.
    return textures_[key] = fallback;
  }
  return textures_[key] = upload(img, srgb, sampling);
}

GpuTexture TextureCache::get(const EmbeddedPicture& picture, bool srgb, const TextureSampling& sampling,
                             GpuTexture fallback) {
  // Shares the map with file paths, so a picture's key must differ from every path and from the
  // keys of other pictures.
  auto key = std::tuple{picture.key, srgb, sampling};
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  RgbaImage img;
  std::string error;
  if (!decode_picture(picture.bytes, img, error)) {
    log().info("texture {} does not load: {}", picture.key, error);
    return textures_[key] = fallback;
  }
  return textures_[key] = upload(img, srgb, sampling);
}

GpuTexture TextureCache::upload(const RgbaImage& img, bool srgb, const TextureSampling& sampling) const {
  GpuTexture t;
  // Looks at the alpha bytes alone and stops at the first below 255.
  for (size_t i = 3; i < img.pixels.size() && !t.translucent; i += 4) t.translucent = img.pixels[i] < 255;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, srgb && sampling.exact ? GL_SRGB8_ALPHA8 : GL_RGBA8, img.width, img.height, 0,
               GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  // Mipmaps are built from the base level, so this must come before GL_TEXTURE_BASE_LEVEL moves
  // off level 0, the only one filled so far.
  glGenerateMipmap(GL_TEXTURE_2D);
  // Ends as the number of the last mipmap: 300 pixels give 8, as 300 >> 8 is 1 and 300 >> 9 is 0.
  // A base level past it would leave the texture incomplete, so skip_levels is capped there: a
  // 2-pixel picture asked to skip 3 uses level 1.
  int largest = std::max(img.width, img.height), levels = 0;
  while ((largest >> (levels + 1)) > 0) ++levels;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::min(sampling.skip_levels, levels));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling.exact ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  if (float a = std::min(sampling.anisotropy, anisotropy_); a > 1)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, a);
  return t;
}

}  // namespace fl
