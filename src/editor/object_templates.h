#pragma once
// What the editor's "add" offers: the pieces a level is made of. Each but the way point is a
// template file (the missions' soldier, the rest in scenes/templates/pieces/) and is placed as an
// object that stamps it: a piece's look and fields are changed in its file, or per copy in the
// inspector (the copy's override).
#include <string>
#include <vector>

#include "editor/scene_document.h"

namespace fl {
class SceneLibrary;
}

namespace fl::editor {

struct ObjectTemplate {
  std::string label;  // as the add menu shows it
  std::string file;   // the template, inside the scenes folder; "" for a bare spot
  std::string name;   // the first copy's name ("Drum1"; the next is "Drum2")
};

const std::vector<ObjectTemplate>& object_templates();
// Null when there is none by that label.
const ObjectTemplate* find_object_template(const std::string& label);
// The object that places `piece` at x, z of its parent, at the height its template stands at;
// SceneError when the template is missing or broken.
Json place(const ObjectTemplate& piece, const SceneLibrary& library, float x, float z);

}  // namespace fl::editor
