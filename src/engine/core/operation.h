#pragma once
// Named operations: the one table through which buttons, delayed calls and scripts reach a
// component's public operations. An operation takes nothing or one int, float, text or object.
#include <string>
#include <variant>

namespace fl {

class SceneObject;

enum class ArgKind { None, Int, Float, Text, Object };
const char* arg_kind_name(ArgKind kind);

using OpArg = std::variant<std::monostate, int, float, std::string, SceneObject*>;
ArgKind kind_of(const OpArg& arg);

}  // namespace fl
