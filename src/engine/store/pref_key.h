#pragma once
// A preference key declared once, with its kind and its default. Reads and writes go through the
// declaration (PreferenceStore::get/set), so no caller can read a key as another kind or with a
// default of its own.
#include <concepts>
#include <cstdint>
#include <string>

namespace fl {

template <typename T>
concept StoredValue = std::same_as<T, std::int32_t> || std::same_as<T, float> || std::same_as<T, std::string>;

template <StoredValue T>
struct PrefKey {
  std::string name;
  T fallback{};  // what a read gives when the key is absent or holds another kind
};

// Keys that differ only by a number at the end ("BuyItem1".."BuyItem15"), all of one kind.
template <StoredValue T>
struct PrefKeyFamily {
  std::string prefix;
  T fallback{};
  PrefKey<T> operator()(int number) const { return {prefix + std::to_string(number), fallback}; }
};

}  // namespace fl
