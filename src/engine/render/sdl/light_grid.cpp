/*
 * Gathers the visible point lights, sorts them into ground cells and sends both to the GPU as
 * buffer textures. collect() does this in a fixed order: lights_ is filled and cut to the limit,
 * build_cells() lists indices into it, and upload() sends both. Reordering lights_ after
 * build_cells() would make the lists point at the wrong lights. Call bind() after collect(), since
 * upload() disturbs the buffer texture binding of the active unit.
 */
#include "engine/render/sdl/light_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/data/scene_manager.h"
#include "engine/render/lights.h"

namespace fl {

namespace {

constexpr float kSmallestCell = 4;  // metres
constexpr int kMostCells = 48;      // a side: beyond it the cells grow

}  // namespace

LightGrid::LightGrid() {
  glGenBuffers(1, &light_buffer_);
  glGenBuffers(1, &list_buffer_);
  glGenTextures(1, &light_texture_);
  glGenTextures(1, &list_texture_);
  upload();  // an empty grid, so a frame without lights reads sound buffers
}

LightGrid::~LightGrid() {
  glDeleteTextures(1, &light_texture_);
  glDeleteTextures(1, &list_texture_);
  glDeleteBuffers(1, &light_buffer_);
  glDeleteBuffers(1, &list_buffer_);
}

void LightGrid::collect(const SceneManager& scenes, const WorldLight& world, const Frustum& view, const Vec3& eye,
                        int most) {
  lights_.clear();
  for (PointLight& l : scenes.live<PointLight>()) {
    if (!l.shining(world)) continue;
    Vec3 at = l.object().transform.position();
    if (!sphere_visible(view, at, l.range)) continue;
    lights_.push_back({at, l.range, {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1}});
  }
  if (static_cast<int>(lights_.size()) > most) {
    // Ranks by the distance from the eye to the edge of a light's reach, not to its centre: a
    // light 30 away with range 25 scores 5 and goes before one 10 away with range 2, which scores
    // 8. Inside a light the score is negative.
    std::partial_sort(lights_.begin(), lights_.begin() + most, lights_.end(), [&](const Light& a, const Light& b) {
      return distance(a.position, eye) - a.range < distance(b.position, eye) - b.range;
    });
    lights_.resize(static_cast<size_t>(std::max(most, 0)));
  }
  build_cells();
  upload();
}

void LightGrid::build_cells() {
  lists_.clear();
  // Zero columns and rows mark a frame without lights; the origin and cell size then keep their
  // former values.
  columns_ = rows_ = 0;
  if (lights_.empty()) return;
  float x0 = lights_[0].position.x - lights_[0].range, x1 = lights_[0].position.x + lights_[0].range;
  float z0 = lights_[0].position.z - lights_[0].range, z1 = lights_[0].position.z + lights_[0].range;
  for (const Light& l : lights_) {
    x0 = std::min(x0, l.position.x - l.range), x1 = std::max(x1, l.position.x + l.range);
    z0 = std::min(z0, l.position.z - l.range), z1 = std::max(z1, l.position.z + l.range);
  }
  // Lights spread over 100 metres keep 4-metre cells, 25 of them; over 480 metres the cells grow
  // to 10, which makes 48. One size serves both axes, so the wider one decides.
  cell_ = std::max({kSmallestCell, (x1 - x0) / kMostCells, (z1 - z0) / kMostCells});
  origin_x_ = x0, origin_z_ = z0;
  columns_ = std::max(1, static_cast<int>(std::ceil((x1 - x0) / cell_)));
  rows_ = std::max(1, static_cast<int>(std::ceil((z1 - z0) / cell_)));
  std::vector<std::vector<GLint>> cells(static_cast<size_t>(columns_ * rows_));
  for (GLint i = 0; i < static_cast<GLint>(lights_.size()); ++i) {
    const Light& l = lights_[static_cast<size_t>(i)];
    // The far edge of the grid divides to one past the last cell (100 / 4 = 25 of 25), so the
    // index is clamped.
    auto column = [&](float x) { return std::clamp(static_cast<int>((x - origin_x_) / cell_), 0, columns_ - 1); };
    auto row = [&](float z) { return std::clamp(static_cast<int>((z - origin_z_) / cell_), 0, rows_ - 1); };
    for (int r = row(l.position.z - l.range); r <= row(l.position.z + l.range); ++r)
      for (int c = column(l.position.x - l.range); c <= column(l.position.x + l.range); ++c) {
        // The nearest point of the cell to the light must lie within its reach.
        float nx = std::clamp(l.position.x, origin_x_ + c * cell_, origin_x_ + (c + 1) * cell_);
        float nz = std::clamp(l.position.z, origin_z_ + r * cell_, origin_z_ + (r + 1) * cell_);
        float dx = nx - l.position.x, dz = nz - l.position.z;
        // Drops the corners of the light's square that its circle misses. With range 20 at the
        // origin and 4-metre cells, the corner cell is nearest at (-16, -16), and 512 exceeds 400.
        // Height plays no part, so a cell may list a light that passes high above it.
        if (dx * dx + dz * dz <= l.range * l.range) cells[static_cast<size_t>(r * columns_ + c)].push_back(i);
      }
  }
  // The lights' numbers start after all the pairs. Three cells holding 2, 0 and 1 lights give the
  // pairs (6, 2), (8, 0), (8, 1), then three numbers at 6 to 8. Cells go row by row, so cell (c,
  // r) has its pair at 2 * (r * columns_ + c).
  GLint first = static_cast<GLint>(cells.size() * 2);
  for (auto& c : cells) {
    lists_.push_back(first);
    lists_.push_back(static_cast<GLint>(c.size()));
    first += static_cast<GLint>(c.size());
  }
  for (auto& c : cells) lists_.insert(lists_.end(), c.begin(), c.end());
}

void LightGrid::upload() {
  data_.clear();
  for (const Light& l : lights_)
    data_.insert(data_.end(), {l.position.x, l.position.y, l.position.z, l.range, l.color.r, l.color.g, l.color.b, 0});
  // A buffer texture may not be empty.
  if (data_.empty()) data_.assign(8, 0);
  // One cell with no lights, to match the two blank texels of light data.
  if (lists_.empty()) lists_.assign(2, 0);
  glBindBuffer(GL_TEXTURE_BUFFER, light_buffer_);
  glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(float)), data_.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_TEXTURE_BUFFER, list_buffer_);
  glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(lists_.size() * sizeof(GLint)), lists_.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_TEXTURE_BUFFER, 0);
  glBindTexture(GL_TEXTURE_BUFFER, light_texture_);
  // Attaching needs a buffer that exists, and a generated name becomes one only when first bound,
  // as happened above. Light i fills texels 2i and 2i + 1.
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, light_buffer_);
  glBindTexture(GL_TEXTURE_BUFFER, list_texture_);
  glTexBuffer(GL_TEXTURE_BUFFER, GL_R32I, list_buffer_);
  glBindTexture(GL_TEXTURE_BUFFER, 0);
}

void LightGrid::bind() const {
  glActiveTexture(GL_TEXTURE0 + kLightsUnit);
  glBindTexture(GL_TEXTURE_BUFFER, light_texture_);
  glActiveTexture(GL_TEXTURE0 + kListsUnit);
  glBindTexture(GL_TEXTURE_BUFFER, list_texture_);
  // Leaves unit 0 active, so texture calls that follow don't replace these two bindings by
  // accident.
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace fl
