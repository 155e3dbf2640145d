/*
 * Turns glTF accessors into flat arrays of floats or unsigned integers. Both readers first ask
 * elements, which follows the accessor to its view and buffer, checks the byte range and returns a
 * pointer with a stride; only then are bytes decoded, one component at a time. A failed check
 * throws through fail, so the code after it can rely on the check. The reader keeps only
 * references, so the model and the path must outlive it.
 */
#include "engine/render/gltf_reader.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "engine/render/model.h"

namespace fl {

namespace {

// Values wider than a byte are copied out with memcpy because their place in the buffer need not
// be aligned for them.
float component(const unsigned char* p, int type, bool normalized) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float f;
      std::memcpy(&f, p, 4);
      return f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return normalized ? p[0] / 255.0f : p[0];
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      std::uint16_t v;
      std::memcpy(&v, p, 2);
      return normalized ? v / 65535.0f : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
      std::uint32_t v;
      std::memcpy(&v, p, 4);
      return static_cast<float>(v);
    }
    case TINYGLTF_COMPONENT_TYPE_BYTE:
      // Signed bytes reach down to -128, and -128 / 127 is about -1.008, so the result is held at
      // -1.
      return normalized ? std::max(static_cast<signed char>(p[0]) / 127.0f, -1.0f) : static_cast<signed char>(p[0]);
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      std::int16_t v;
      std::memcpy(&v, p, 2);
      return normalized ? std::max(v / 32767.0f, -1.0f) : v;
    }
    default:
      return 0;
  }
}

// Takes a size instead of a type: integers has already narrowed the types to those of 1, 2 and 4
// bytes, so what is left at the end is the 4-byte one.
std::uint32_t unsigned_component(const unsigned char* p, int size) {
  if (size == 1) return p[0];
  if (size == 2) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

void GltfReader::fail(const std::string& why) const {
  throw ModelError(fmt::format("model {}: {}", file_.string(), why));
}

int GltfReader::components(int accessor_index) const {
  if (accessor_index < 0 || accessor_index >= static_cast<int>(gltf_.accessors.size()))
    fail(fmt::format("accessor {} does not exist", accessor_index));
  return tinygltf::GetNumComponentsInType(static_cast<uint32_t>(gltf_.accessors[accessor_index].type));
}

std::vector<float> GltfReader::floats(int accessor_index, int n) const {
  const Elements e = elements(accessor_index, n);
  std::vector<float> out(e.count * n);
  // The stride steps between elements, the component size within one. The output is packed: with n
  // = 3, component 1 of element 2 lands at out[7].
  for (std::size_t i = 0; i < e.count; ++i)
    for (int c = 0; c < n; ++c) out[i * n + c] = component(e.at(i) + c * e.size, e.type, e.normalized);
  return out;
}

std::vector<std::uint32_t> GltfReader::integers(int accessor_index, int n) const {
  const Elements e = elements(accessor_index, n);
  // A normalised accessor stands for fractions, so its raw integers would mean something else to
  // the caller.
  if (e.normalized || (e.type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && e.type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                       e.type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
    fail(fmt::format("accessor {} holds no unsigned integers", accessor_index));
  std::vector<std::uint32_t> out(e.count * n);
  for (std::size_t i = 0; i < e.count; ++i)
    for (int c = 0; c < n; ++c) out[i * n + c] = unsigned_component(e.at(i) + c * e.size, e.size);
  return out;
}

GltfReader::Elements GltfReader::elements(int accessor_index, int n) const {
  if (accessor_index < 0 || accessor_index >= static_cast<int>(gltf_.accessors.size()))
    fail(fmt::format("accessor {} does not exist", accessor_index));
  const auto& acc = gltf_.accessors[accessor_index];
  int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(acc.type));
  if (comps != n) fail(fmt::format("accessor {} has {} components, {} expected", accessor_index, comps, n));
  if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(gltf_.bufferViews.size()))
    fail(fmt::format("accessor {} has no data", accessor_index));
  const auto& view = gltf_.bufferViews[acc.bufferView];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(gltf_.buffers.size()))
    fail(fmt::format("accessor {} lies in a buffer that does not exist", accessor_index));
  const auto& buffer = gltf_.buffers[view.buffer];
  int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
  if (size <= 0) fail(fmt::format("accessor {} has an unknown component type", accessor_index));
  const std::size_t element = static_cast<std::size_t>(size * n);
  // A byteStride of 0 means the elements lie one right after another.
  const std::size_t stride = view.byteStride ? view.byteStride : element;
  // Offsets and counts come from the file: every step is checked for overflow.
  std::size_t start = 0, last = 0, end = 0;
  // The last element needs only its own bytes, not a full stride: from start 100, 10 elements of
  // 12 bytes at stride 16 end at 100 + 144 + 12 = 256. An empty accessor skips this sum, as count
  // - 1 would wrap round.
  const bool inside = !__builtin_add_overflow(view.byteOffset, acc.byteOffset, &start) && start <= buffer.data.size() &&
                      (acc.count == 0 || (!__builtin_mul_overflow(stride, acc.count - 1, &last) &&
                                          !__builtin_add_overflow(start, last, &end) &&
                                          !__builtin_add_overflow(end, element, &end) && end <= buffer.data.size()));
  if (!inside) fail(fmt::format("accessor {} runs past the end of its buffer", accessor_index));
  return {buffer.data.data() + start, stride, acc.count, size, acc.componentType, acc.normalized};
}

}  // namespace fl
