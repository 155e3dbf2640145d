#pragma once
// Surface materials by name, read from every assets/materials/*.json:
//   {"materials": {"plaster_ochre": {"base": "plaster_ochre_albedo.png", "normal": "...",
//                                    "roughness": 0.85, "tint": [1, 1, 1], "repeat_metres": 3}}}
// Textures are PNG files in the textures folder beside it. Plain data: the renderer uploads them.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace fl {

// A material or texture that cannot be used; the message names the file and the reason.
struct MaterialError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A picture carried by a model file (its PNG or JPEG bytes, decoded when it is first drawn), named
// by the file and the picture's place in it.
struct EmbeddedPicture {
  std::string key;
  std::vector<unsigned char> bytes;
};

struct Material {
  std::string name;
  std::filesystem::path base;    // sRGB colour, empty for a plain tint
  std::filesystem::path normal;  // linear, green up; empty for flat
  // A model's own material carries its pictures instead of naming files.
  std::shared_ptr<const EmbeddedPicture> base_picture, normal_picture;
  float roughness = 0.8f;
  Color tint{1, 1, 1, 1};
  float repeat_metres = 4;  // one repeat of the texture on surfaces laid out in world space
  // The light it gives of itself after dark (a lamp's glass, a lit window), times its colour.
  float glow = 0;
  // Drawn in its own colour whatever the light, without fog or a shadow (markers over the world).
  bool unlit = false;
};

class MaterialLibrary {
 public:
  // Reads every *.json in `materials_dir`; textures are looked up in `textures_dir`.
  // Throws MaterialError for a file that does not parse or a name given twice.
  MaterialLibrary(const std::filesystem::path& materials_dir, const std::filesystem::path& textures_dir);

  // The material, its texture files checked (once) to be readable PNG pictures; else MaterialError.
  const Material& get(const std::string& name) const;
  bool has(const std::string& name) const { return materials_.count(name) > 0; }
  const std::map<std::string, Material>& all() const { return materials_; }

  // The game's own materials, under the shipped assets (read once; a broken file throws each time).
  static const MaterialLibrary& shipped();

 private:
  std::map<std::string, Material> materials_;
  mutable std::set<std::string> checked_;  // materials whose pictures were found good
};

// Width and height of a PNG file from its header, or MaterialError naming the file and the reason.
std::pair<int, int> png_size(const std::filesystem::path& file);

}  // namespace fl
