#pragma once
// What the editor has selected: one object or several (Shift-click, a box dragged over the view),
// the one picked last first in line, for the inspector and the handles. Paths are object paths of
// the document; those an edit took away drop out when it is applied.
#include <string>
#include <vector>

#include "editor/scene_document.h"
#include "editor/view_pick.h"

namespace fl::editor {

class Selection {
 public:
  // The object the inspector and the handles show; "" when nothing is selected.
  const std::string& primary() const;
  const std::vector<std::string>& paths() const { return paths_; }
  bool contains(const std::string& path) const;
  bool empty() const { return paths_.empty(); }

  // A click: only `path` (none when empty), or with `adding` (Shift) `path` in or out of the rest.
  void pick(const std::string& path, bool adding);
  // A box: what it holds (with `adding`, joined to what was selected).
  void take(const std::vector<std::string>& paths, bool adding);
  void clear() { paths_.clear(); }
  // Drops the paths that are no longer objects of `document`.
  void keep_existing(const SceneDocument& document);
  // The selected objects without those below another selected one: a parent moves, copies and
  // goes with its children.
  std::vector<std::string> outermost() const;

 private:
  std::vector<std::string> paths_;  // the primary last
};

// An object of the document and where it stands in the world.
struct PlacedObject {
  std::string path;
  Vec3 position;
};

// Those of `objects` that show inside the screen box with corners (x0, y0) and (x1, y1).
std::vector<std::string> inside_box(const ViewCamera& camera, const std::vector<PlacedObject>& objects, float x0,
                                    float y0, float x1, float y1);

}  // namespace fl::editor
