/*
 * Flattens the scene's UI trees into one list of window rectangles. The outermost canvases are
 * collected and sorted, then each tree is walked downwards, every parent handing its rectangle and
 * greyed state to its children. Hit testing relies on the list's order, and its elements point at
 * scene objects without owning them.
 */
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/widgets.h"

namespace fl {

namespace {

struct TopCanvas {
  int sort_order;
  SceneObject* object;
};

void find_canvases(SceneObject& o, std::vector<TopCanvas>& out) {
  if (!o.active_self()) return;
  if (auto* canvas = o.get_component<Canvas>()) {
    if (canvas->enabled()) out.push_back({canvas->sort_order, &o});
    // Reached for a disabled canvas as well, so nothing beneath it is laid out.
    return;  // canvases inside it belong to it
  }
  for (auto& child : o.children()) find_canvases(*child, out);
}

void place(SceneObject& o, const PixelRect& parent, float scale, bool dimmed, std::vector<UiElement>& out) {
  if (!o.active_self()) return;
  if (auto* canvas = o.get_component<Canvas>(); canvas && !canvas->enabled()) return;
  PixelRect r = parent;
  if (auto* ui = o.get_component<UiRect>(); ui && ui->enabled()) {
    // In a 1920×1080 window at ui_scale 1 the scale is 1.5: anchors of 0.5 with offsets -50 and 50
    // give x from 960 - 75 = 885 to 1035.
    r.x0 = parent.x0 + ui->anchor_min.x * parent.width() + ui->offset_min.x * scale;
    r.y0 = parent.y0 + ui->anchor_min.y * parent.height() + ui->offset_min.y * scale;
    r.x1 = parent.x0 + ui->anchor_max.x * parent.width() + ui->offset_max.x * scale;
    r.y1 = parent.y0 + ui->anchor_max.y * parent.height() + ui->offset_max.y * scale;
  }
  // dimmed is this call's own copy, so it reaches the children but not the siblings.
  if (auto* b = o.get_component<Button>(); b && !b->pressable()) dimmed = true;
  out.push_back({&o, r, dimmed, scale});
  for (auto& child : o.children()) place(*child, r, scale, dimmed, out);
}

}  // namespace

std::vector<UiElement> layout_ui(const SceneManager& scenes, float width, float height, float ui_scale) {
  std::vector<TopCanvas> canvases;
  for (auto& root : scenes.roots()) find_canvases(*root, canvases);
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.sort_order < b.sort_order; });
  std::vector<UiElement> out;
  PixelRect window{0, 0, width, height};
  float scale = height / kReferenceHeight * ui_scale;
  for (auto& c : canvases) {
    out.push_back({c.object, window, false, scale});
    for (auto& child : c.object->children()) place(*child, window, scale, false, out);
  }
  return out;
}

}  // namespace fl
