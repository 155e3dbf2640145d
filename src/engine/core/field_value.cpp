/*
 * Reads one JSON value for the field codecs and checks that numbers fit the type asked for. A
 * caller tests the kind with an is_ method before reading with an as_ method, since a mismatched
 * read may raise the JSON library's own exception rather than FieldError. Entries and members come
 * back as views into the same document, which must outlive them.
 */
#include "engine/core/field_value.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/component_type.h"

namespace fl {

bool FieldValue::is_null() const { return value_->is_null(); }
bool FieldValue::is_bool() const { return value_->is_boolean(); }
bool FieldValue::is_integer() const { return value_->is_number_integer(); }
bool FieldValue::is_number() const { return value_->is_number(); }
bool FieldValue::is_string() const { return value_->is_string(); }
bool FieldValue::is_array() const { return value_->is_array(); }
bool FieldValue::is_object() const { return value_->is_object(); }

bool FieldValue::as_bool() const { return value_->get<bool>(); }
long long FieldValue::as_integer() const {
  // Above the signed range a plain conversion would wrap: 9223372036854775808 would come out
  // negative.
  if (value_->is_number_unsigned() && value_->get<unsigned long long>() > std::numeric_limits<long long>::max())
    throw FieldError("an integer within 64 bits");
  return value_->get<long long>();
}

float FieldValue::as_float() const {
  if (!value_->is_number_float()) return value_->get<float>();
  const double v = value_->get<double>();
  // The negated comparison refuses NaN as well as sizes beyond a float, such as 1e39, before the
  // cast.
  if (!(std::fabs(v) <= std::numeric_limits<float>::max())) throw FieldError("a number within a float's range");
  return static_cast<float>(v);
}
std::string FieldValue::as_string() const { return value_->get<std::string>(); }

std::size_t FieldValue::size() const { return value_->size(); }
FieldValue FieldValue::operator[](std::size_t index) const { return FieldValue((*value_)[index]); }

std::optional<FieldValue> FieldValue::member(std::string_view key) const {
  auto it = value_->find(key);
  if (it == value_->end()) return std::nullopt;
  return FieldValue(*it);
}

std::vector<std::pair<std::string, FieldValue>> FieldValue::members() const {
  std::vector<std::pair<std::string, FieldValue>> out;
  for (auto& [key, value] : value_->items()) out.emplace_back(key, FieldValue(value));
  return out;
}

}  // namespace fl
