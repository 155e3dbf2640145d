// How scene files spell the plain field kinds.
#include <cstdint>

#include "engine/core/component_type.h"

namespace fl {

// A number written with a fraction, even 3.0, does not count as an integer and is refused. The
// value is held as long long so that the range test sees it before the cast narrows it.
void FieldCodec<int>::load(int& out, const FieldValue& j, LoadContext&) {
  if (!j.is_integer()) throw FieldError("an integer");
  long long v = j.as_integer();
  if (v < INT32_MIN || v > INT32_MAX) throw FieldError("an integer within 32 bits");
  out = static_cast<int>(v);
}

// Whole numbers pass too: 2 loads as 2.0.
void FieldCodec<float>::load(float& out, const FieldValue& j, LoadContext&) {
  if (!j.is_number()) throw FieldError("a number");
  out = j.as_float();
}

void FieldCodec<bool>::load(bool& out, const FieldValue& j, LoadContext&) {
  if (!j.is_bool()) throw FieldError("true or false");
  out = j.as_bool();
}

void FieldCodec<std::string>::load(std::string& out, const FieldValue& j, LoadContext&) {
  if (!j.is_string()) throw FieldError("a text");
  out = j.as_string();
}

void FieldCodec<Vec3>::load(Vec3& out, const FieldValue& j, LoadContext&) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    throw FieldError("a vector [x, y, z]");
  out = {j[0].as_float(), j[1].as_float(), j[2].as_float()};
}

// Three numbers leave alpha at 1: [1, 0, 0] loads as {1, 0, 0, 1}.
void FieldCodec<Color>::load(Color& out, const FieldValue& j, LoadContext&) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError(kind());
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!j[i].is_number()) throw FieldError(kind());
  out = {j[0].as_float(), j[1].as_float(), j[2].as_float(), j.size() == 4 ? j[3].as_float() : 1.0f};
}

// The list replaces whatever mask the field held: [0, 3] gives 1 | 8 = 9, an empty list gives 0,
// and a repeated layer changes nothing.
void FieldCodec<LayerMask>::load(LayerMask& out, const FieldValue& j, LoadContext&) {
  if (!j.is_array()) throw FieldError(kind());
  out.bits = 0;
  for (std::size_t i = 0; i < j.size(); ++i) {
    FieldValue v = j[i];
    if (!v.is_integer() || v.as_integer() < 0 || v.as_integer() > 31) throw FieldError(kind());
    out.bits |= 1u << v.as_integer();
  }
}

// The path may name an object that is not built yet, so binding is left to ctx.defer. The callback
// writes through `out`, so the field must stay where it is until then.
void FieldCodec<Ref<SceneObject>>::load(Ref<SceneObject>& out, const FieldValue& j, LoadContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) throw FieldError("an object path");
  ctx.defer(j.as_string(), [&out](SceneObject& o) { out = Ref<SceneObject>(&o, &o); });
}

}  // namespace fl
