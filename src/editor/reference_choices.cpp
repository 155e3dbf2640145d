/*
 * Parses the text that describes a reference field, then walks the scene tree for objects that
 * satisfy it. reference_kind must succeed before its result is passed to reference_choices.
 */
#include "editor/reference_choices.h"

#include <algorithm>

#include "engine/core/component_type.h"
#include "engine/core/scene_object.h"

namespace fl::editor {

namespace {

const std::string kList = "list of ", kObject = "object path", kComponent = "path to an object with ";

bool fits(const SceneObject& o, const ComponentType* wanted) {
  if (!wanted) return true;
  // The first kind stands for the wanted type itself. Finding it anywhere in a component's kinds
  // is what lets derived components match.
  const auto wanted_kind = wanted->kinds().front();
  for (auto& c : o.components()) {
    const auto& kinds = c->type().kinds();
    if (std::find(kinds.begin(), kinds.end(), wanted_kind) != kinds.end()) return true;
  }
  return false;
}

void collect(const SceneObject& o, const ComponentType* wanted, std::vector<std::string>& out) {
  if (fits(o, wanted)) out.push_back(o.path());
  for (auto& child : o.children()) collect(*child, wanted, out);
}

}  // namespace

bool reference_kind(const std::string& field_kind, ReferenceKind& out) {
  std::string kind = field_kind;
  // Reset first, but "list of " sets `list` before the rest is known to fit, so `out` counts only
  // when true is returned.
  out = {};
  if (kind.starts_with(kList)) {
    out.list = true;
    kind = kind.substr(kList.size());
  }
  if (kind == kObject) return true;
  if (!kind.starts_with(kComponent)) return false;
  out.component = kind.substr(kComponent.size());
  return true;
}

std::vector<std::string> reference_choices(const std::vector<std::shared_ptr<SceneObject>>& roots,
                                           const ReferenceKind& kind) {
  const ComponentType* wanted = kind.component.empty() ? nullptr : ComponentType::find(kind.component);
  std::vector<std::string> out;
  // An unknown component offers nothing. Without this return the null type would reach fits, where
  // null means any object will do.
  if (!kind.component.empty() && !wanted) return out;
  for (auto& r : roots) collect(*r, wanted, out);
  return out;
}

}  // namespace fl::editor
