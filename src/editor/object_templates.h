#pragma once
// What the editor's "add" offers: the pieces a level is made of, each a scene object ready to
// place. A soldier stamps the shared soldier template; the rest are written out in full, as the
// shipped levels have them.
#include <string>
#include <vector>

#include "editor/scene_document.h"

namespace fl::editor {

struct ObjectTemplate {
  std::string label;  // as the add menu shows it
  Json object;        // name, components, ...; placed by the editor
};

const std::vector<ObjectTemplate>& object_templates();
// Null when there is none by that label.
const ObjectTemplate* find_object_template(const std::string& label);

}  // namespace fl::editor
