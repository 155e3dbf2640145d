/*
 * Draws the minimap for a UI element whose object has an active MapSystem: a background if it has
 * no Image, a dot for each blip in view, and the player's mark in the middle. Blips are drawn in
 * their marker's colour, so the markers still live in the current application's scenes are
 * gathered first.
 */
#include "app/sdl/minimap_view.h"

#include <algorithm>
#include <set>

#include "engine/core/application.h"
#include "engine/render/sdl/ui_renderer.h"
#include "engine/ui/widgets.h"
#include "framework/minimap.h"

namespace fl {

void draw_minimap(UiRenderer& ui, const UiElement& e) {
  auto* map = e.object->get_component<fw::MapSystem>();
  if (!map || !map->active_and_enabled() || map->range <= 0) return;
  const PixelRect& r = e.rect;
  if (!e.object->get_component<Image>()) ui.draw_rect(r, {0, 0, 0, 0.45f});
  // A marker destroyed after the map's update is no longer live: skip its blip.
  std::set<const Component*> live;
  for (auto& h : Application::current().scenes().live_components())
    if (auto* m = dynamic_cast<fw::MapMarker*>(h.get())) live.insert(m);
  float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2, half = std::min(r.width(), r.height()) / 2;
  float dot = std::max(2.0f, half / 25);
  for (auto& blip : map->blips()) {
    // Must come before blip.marker is dereferenced below; the lookup itself compares only the
    // address.
    if (!live.count(blip.marker)) continue;
    float x = cx + blip.offset.x / map->range * half, y = cy + blip.offset.z / map->range * half;
    if (!r.contains(x, y)) continue;
    ui.draw_rect({x - dot, y - dot, x + dot, y + dot}, blip.marker->color);
  }
  ui.draw_rect({cx - dot, cy - dot, cx + dot, cy + dot}, {1, 1, 1, 1});
  ui.draw_rect({cx - dot / 2, cy + dot, cx + dot / 2, cy + 2.5f * dot}, {1, 1, 1, 1});
}

}  // namespace fl
