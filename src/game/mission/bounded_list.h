#pragma once
// A scene list with a hard upper length, refused when the scene file is loaded rather than
// overrunning a fixed-size table at play time.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/component_type.h"

template <typename V, std::size_t N>
struct BoundedList : std::vector<V> {
  static constexpr std::size_t max_size = N;
};

namespace fl {
template <typename V, std::size_t N>
struct FieldCodec<BoundedList<V, N>> {
  static std::string kind() { return "list of at most " + std::to_string(N) + " " + std::string(FieldCodec<V>::kind()); }
  static void load(BoundedList<V, N>& out, const Json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() > N)
      throw FieldError("at most " + std::to_string(N) + " entries (" + std::to_string(j.size()) + " given)");
    FieldCodec<std::vector<V>>::load(out, j, ctx);
  }
};
}  // namespace fl
