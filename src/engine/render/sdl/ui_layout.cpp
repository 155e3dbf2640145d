/*
 * Turns the active canvases of the scenes into one flat list of pixel rectangles in paint order,
 * and answers pointer queries against that list. Each rectangle is worked out from its parent's,
 * so the walk goes from the top down and a later entry lies over an earlier one. The entries hold
 * plain pointers, so a list is good only while its objects live and the window keeps its size.
 */
#include "engine/render/sdl/ui_layout.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/scene_manager.h"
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
    return;  // canvases inside it belong to it
  }
  for (auto& child : o.children()) find_canvases(*child, out);
}

bool pressable(const Button& b) { return b.enabled() && b.interactable; }

void place(SceneObject& o, const PixelRect& parent, float scale, bool dimmed, std::vector<UiElement>& out) {
  if (!o.active_self()) return;
  if (auto* canvas = o.get_component<Canvas>(); canvas && !canvas->enabled()) return;
  PixelRect r = parent;
  if (auto* ui = o.get_component<UiRect>(); ui && ui->enabled()) {
    // Anchors are fractions of the parent and offsets are scaled lengths: with a parent from 100
    // to 500, anchor 0.5, offset 20 and scale 2, the edge lands at 100 + 200 + 40 = 340.
    r.x0 = parent.x0 + ui->anchor_min.x * parent.width() + ui->offset_min.x * scale;
    r.y0 = parent.y0 + ui->anchor_min.y * parent.height() + ui->offset_min.y * scale;
    r.x1 = parent.x0 + ui->anchor_max.x * parent.width() + ui->offset_max.x * scale;
    r.y1 = parent.y0 + ui->anchor_max.y * parent.height() + ui->offset_max.y * scale;
  }
  // The flag is passed by value, so a button that cannot be pressed dims its whole subtree but not
  // its siblings.
  if (auto* b = o.get_component<Button>(); b && !pressable(*b)) dimmed = true;
  out.push_back({&o, r, dimmed});
  for (auto& child : o.children()) place(*child, r, scale, dimmed, out);
}

bool catches_pointer(const SceneObject& o) {
  if (auto* b = o.get_component<Button>(); b) return true;
  if (auto* s = o.get_component<Slider>(); s && s->enabled()) return true;
  auto* img = o.get_component<Image>();
  return img && img->enabled() && img->color.a > 0.01f;
}

}  // namespace

std::vector<UiElement> layout_ui(const SceneManager& scenes, float width, float height) {
  std::vector<TopCanvas> canvases;
  for (auto& root : scenes.roots()) find_canvases(*root, canvases);
  // Stable, so canvases of equal order keep the order of the scene walk.
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.sort_order < b.sort_order; });
  std::vector<UiElement> out;
  PixelRect window{0, 0, width, height};
  float scale = height / kReferenceHeight;
  for (auto& c : canvases) {
    out.push_back({c.object, window, false});
    for (auto& child : c.object->children()) place(*child, window, scale, false, out);
  }
  return out;
}

bool widget_at(const std::vector<UiElement>& elements, float x, float y) {
  for (auto& e : elements)
    if (e.rect.contains(x, y) && catches_pointer(*e.object)) return true;
  return false;
}

Button* button_at(const std::vector<UiElement>& elements, float x, float y) {
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->rect.contains(x, y) || !catches_pointer(*it->object)) continue;
    if (it->dimmed) return nullptr;
    // A label inside a button may take the hit, so the search climbs to the nearest button and
    // stops at a canvas.
    for (SceneObject* o = it->object; o; o = o->parent()) {
      if (auto* b = o->get_component<Button>()) return pressable(*b) ? b : nullptr;
      if (o->get_component<Canvas>()) break;
    }
    return nullptr;
  }
  return nullptr;
}

}  // namespace fl
