#pragma once
// Load checks shared by the menu's components: references the scene must set.
#include <initializer_list>
#include <string>

namespace frontend {

struct SceneReference {
  const char* field;
  bool set;
};

// "" when every reference is set, else which one is not.
inline std::string first_unset(std::initializer_list<SceneReference> references) {
  for (const auto& r : references)
    if (!r.set) return std::string(r.field) + ": must be set in the scene";
  return "";
}

}  // namespace frontend
