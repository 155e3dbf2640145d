#pragma once
// One value of a scene file, as a component's field description reads it. The scene files are
// JSON; only the engine's sources see the JSON library, so component headers do without it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace fl {

class FieldValue {
 public:
  explicit FieldValue(const nlohmann::json& value) : value_(&value) {}

  bool is_null() const;
  bool is_bool() const;
  bool is_integer() const;
  bool is_number() const;  // integer or not
  bool is_string() const;
  bool is_array() const;
  bool is_object() const;

  bool as_bool() const;
  // FieldError when the number does not fit.
  long long as_integer() const;
  float as_float() const;
  std::string as_string() const;

  std::size_t size() const;  // entries of an array, members of an object
  FieldValue operator[](std::size_t index) const;
  std::optional<FieldValue> member(std::string_view key) const;
  std::vector<std::pair<std::string, FieldValue>> members() const;

 private:
  const nlohmann::json* value_;
};

}  // namespace fl
