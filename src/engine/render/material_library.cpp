/*
 * Reads material definitions from JSON into a map when the library is built, and opens their
 * pictures only when a material is asked for. The constructor gathers the files and hands each
 * entry to parse, which checks the fields it knows and leaves Material's defaults for absent ones.
 * get then runs png_size on the named textures and remembers the materials that passed. Bad
 * entries and bad pictures both surface as MaterialError, but at these different times.
 */
#include "engine/render/material_library.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/host/host.h"

namespace fl {

namespace {

Material parse(const std::string& name, const nlohmann::json& j, const std::filesystem::path& file,
               const std::filesystem::path& textures) {
  // It throws, so nothing after a failed check runs and the conversions below see values of the
  // right type.
  auto fail = [&](const std::string& why) {
    throw MaterialError(fmt::format("materials {}: \"{}\": {}", file.string(), name, why));
  };
  if (!j.is_object()) fail("expected an object");
  Material m;
  m.name = name;
  auto text = [&](const char* key) -> std::filesystem::path {
    if (!j.contains(key)) return {};
    if (!j[key].is_string() || j[key].get<std::string>().empty()) fail(fmt::format("\"{}\" must name a PNG file", key));
    return textures / j[key].get<std::string>();
  };
  m.base = text("base");
  m.normal = text("normal");
  if (j.contains("roughness")) {
    if (!j["roughness"].is_number() || j["roughness"] < 0 || j["roughness"] > 1) fail("\"roughness\" must be 0..1");
    m.roughness = j["roughness"];
  }
  if (j.contains("repeat_metres")) {
    if (!j["repeat_metres"].is_number() || j["repeat_metres"] <= 0) fail("\"repeat_metres\" must be above 0");
    m.repeat_metres = j["repeat_metres"];
  }
  if (j.contains("glow")) {
    if (!j["glow"].is_number() || j["glow"] < 0) fail("\"glow\" must be 0 or more");
    m.glow = j["glow"];
  }
  if (j.contains("unlit")) {
    if (!j["unlit"].is_boolean()) fail("\"unlit\" must be true or false");
    m.unlit = j["unlit"];
  }
  if (j.contains("tint")) {
    const auto& t = j["tint"];
    if (!t.is_array() || t.size() < 3 || t.size() > 4 || !std::all_of(t.begin(), t.end(), [](auto& v) { return v.is_number(); }))
      fail("\"tint\" must be [r, g, b]");
    // An optional fourth number sets the colour's last component, which is 1 otherwise.
    m.tint = {t[0], t[1], t[2], t.size() == 4 ? t[3].get<float>() : 1.0f};
  }
  return m;
}

}  // namespace

std::pair<int, int> png_size(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw MaterialError(fmt::format("texture {}: no such file", file.string()));
  // 24 bytes cover the 8-byte signature, the first chunk's length and name (4 each), and the width
  // and height at offsets 16 and 20.
  std::array<unsigned char, 24> h{};
  in.read(reinterpret_cast<char*>(h.data()), h.size());
  static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (in.gcount() < 24 || !std::equal(kSignature.begin(), kSignature.end(), h.begin()) ||
      std::string(h.begin() + 12, h.begin() + 16) != "IHDR")
    throw MaterialError(fmt::format("texture {}: not a PNG picture", file.string()));
  // PNG stores numbers high byte first: 0, 0, 2, 0 gives 512. A first byte of 0x80 or more makes
  // the int negative, which the test below rejects.
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  int w = be(16), ht = be(20);
  if (w <= 0 || ht <= 0 || w > 8192 || ht > 8192)
    throw MaterialError(fmt::format("texture {}: a picture of {}×{} pixels", file.string(), w, ht));
  return {w, ht};
}

MaterialLibrary::MaterialLibrary(const std::filesystem::path& materials_dir, const std::filesystem::path& textures_dir) {
  // A missing folder gives an empty library, not an error; get then throws for any name.
  if (!std::filesystem::is_directory(materials_dir)) return;
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(materials_dir))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified; sorting makes the file blamed for a duplicate name the same on
  // each run.
  std::sort(files.begin(), files.end());
  std::map<std::string, std::filesystem::path> origin;
  for (auto& file : files) {
    std::ifstream in(file);
    // With exceptions off, bad JSON comes back as a discarded value and gets the same
    // MaterialError as a wrong layout.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("materials") || !j["materials"].is_object())
      throw MaterialError(fmt::format("materials {}: expected {{\"materials\": {{name: {{...}}}}}}", file.string()));
    for (auto& [name, value] : j["materials"].items()) {
      if (auto it = origin.find(name); it != origin.end())
        throw MaterialError(fmt::format("materials {}: \"{}\" is already a material of {}", file.string(), name,
                                        it->second.filename().string()));
      origin[name] = file;
      materials_[name] = parse(name, value, file, textures_dir);
    }
  }
}

const Material& MaterialLibrary::get(const std::string& name) const {
  auto it = materials_.find(name);
  if (it == materials_.end()) throw MaterialError(fmt::format("no material \"{}\"", name));
  if (checked_.count(name)) return it->second;
  for (auto* file : {&it->second.base, &it->second.normal})
    if (!file->empty()) png_size(*file);
  // Reached only when the named pictures passed, so a material with a bad one is checked again at
  // the next get.
  checked_.insert(name);
  return it->second;
}

const MaterialLibrary& MaterialLibrary::shipped() {
  static std::unique_ptr<MaterialLibrary> library;
  if (!library) {
    auto assets = game_root() / "assets";
    // If the constructor throws, library stays null and the next call reads the files again.
    library = std::make_unique<MaterialLibrary>(assets / "materials", assets / "textures");
  }
  return *library;
}

}  // namespace fl
