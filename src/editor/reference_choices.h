#pragma once
// The objects a reference field may name, for the inspector's list: any object for a field of
// objects, those with the component (or one derived from it) for a field of components.
#include <memory>
#include <string>
#include <vector>

namespace fl {
class SceneObject;
}

namespace fl::editor {

struct ReferenceKind {
  bool list = false;      // a list of references: a choice is added to it
  std::string component;  // "" when any object will do
};

// The reference a field takes, from the kind its description gives ("object path", "path to an
// object with Camera", "list of object path"); false for a field of any other kind.
bool reference_kind(const std::string& field_kind, ReferenceKind& out);
// The paths of the objects under `roots` that fit, in tree order, switched-off ones included.
std::vector<std::string> reference_choices(const std::vector<std::shared_ptr<SceneObject>>& roots,
                                           const ReferenceKind& kind);

}  // namespace fl::editor
