#pragma once
// The numbers of a glTF file's accessors, read with every index, offset and count the file gives
// checked first: a broken file is a ModelError naming it, never a read outside its data.
#include <tiny_gltf.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fl {

class GltfReader {
 public:
  GltfReader(const tinygltf::Model& gltf, const std::filesystem::path& file) : gltf_(gltf), file_(file) {}

  // Throws ModelError: "model FILE: why".
  [[noreturn]] void fail(const std::string& why) const;

  // How many components each element of the accessor has (3 for VEC3).
  int components(int accessor_index) const;
  // Every element of an accessor as `n` floats (normalised integers scaled to 0..1).
  std::vector<float> floats(int accessor_index, int n) const;
  // Every element of an accessor as `n` whole numbers (vertex indices, joint numbers): the file
  // must give them as unsigned integers, as glTF asks, so none is converted from a float.
  std::vector<std::uint32_t> integers(int accessor_index, int n) const;

  const std::filesystem::path& file() const { return file_; }

 private:
  // Where an accessor's elements lie, checked to be inside its buffer.
  struct Elements {
    const unsigned char* first;
    std::size_t stride, count;
    int size, type;  // of one component
    bool normalized;
    const unsigned char* at(std::size_t i) const { return first + stride * i; }
  };
  Elements elements(int accessor_index, int n) const;

  const tinygltf::Model& gltf_;
  const std::filesystem::path& file_;
};

}  // namespace fl
