/*
 * Keeps the selected paths in one list without duplicates, where order matters: the last entry is
 * the primary. Additions go to the end, so the newest becomes primary, and taking that one out
 * hands the role to the entry before it. The box test leaves the list alone and returns paths that
 * take() can accept.
 */
#include "editor/selection.h"

#include <algorithm>

namespace fl::editor {

const std::string& Selection::primary() const {
  static const std::string none;
  // The static string outlives the call, so the returned reference stays valid with nothing
  // selected.
  return paths_.empty() ? none : paths_.back();
}

bool Selection::contains(const std::string& path) const {
  return std::find(paths_.begin(), paths_.end(), path) != paths_.end();
}

void Selection::pick(const std::string& path, bool adding) {
  if (!adding) paths_.clear();
  if (path.empty()) return;
  if (auto it = std::find(paths_.begin(), paths_.end(), path); it != paths_.end()) {
    paths_.erase(it);  // Shift-click on a selected object leaves it out
    return;
  }
  paths_.push_back(path);
}

void Selection::take(const std::vector<std::string>& paths, bool adding) {
  if (!adding) paths_.clear();
  for (auto& p : paths)
    if (!contains(p)) paths_.push_back(p);
}

void Selection::keep_existing(const SceneDocument& document) {
  std::erase_if(paths_, [&](const std::string& p) { return !document.object(p); });
}

std::vector<std::string> Selection::outermost() const {
  std::vector<std::string> out;
  for (auto& p : paths_) {
    // The added slash compares whole names: with "A" selected, "A/B" is left out but "AB" stays.
    const bool below_another =
        std::any_of(paths_.begin(), paths_.end(), [&](const std::string& other) { return p.starts_with(other + "/"); });
    if (!below_another) out.push_back(p);
  }
  return out;
}

std::vector<std::string> inside_box(const ViewCamera& camera, const std::vector<PlacedObject>& objects, float x0,
                                    float y0, float x1, float y1) {
  // Sorted, so a box dragged up or to the left works too.
  const float left = std::min(x0, x1), right = std::max(x0, x1), top = std::min(y0, y1), bottom = std::max(y0, y1);
  std::vector<std::string> out;
  for (auto& o : objects)
    if (auto at = to_screen(camera, o.position); at && at->x >= left && at->x <= right && at->y >= top && at->y <= bottom)
      out.push_back(o.path);
  return out;
}

}  // namespace fl::editor
