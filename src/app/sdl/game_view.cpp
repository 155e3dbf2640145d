#include "app/sdl/game_view.h"

#include <algorithm>

#include "engine/render/sdl/ui_renderer.h"
#include "engine/ui/widgets.h"
#include "framework/minimap.h"
#include "framework/touch_controls.h"

namespace fl {

namespace {

bool is_touch_control(const UiElement& e) {
  for (const SceneObject* o = e.object; o; o = o->parent())
    if (o->get_component<fw::TouchButton>() || o->get_component<fw::TouchStick>()) return true;
  return false;
}

}  // namespace

std::vector<UiElement> game_layout(const SceneManager& scenes, float width, float height) {
  auto elements = layout_ui(scenes, width, height);
  std::erase_if(elements, is_touch_control);
  return elements;
}

FrameView game_view() {
  FrameView view;
  view.after_widget = draw_minimap;
  return view;
}

void draw_game(Renderer& renderer, const SceneManager& scenes, int width, int height) {
  renderer.draw(scenes, game_layout(scenes, static_cast<float>(width), static_cast<float>(height)), width, height,
                game_view());
}

void draw_minimap(UiRenderer& ui, const UiElement& e) {
  auto* map = e.object->get_component<fw::MapSystem>();
  if (!map || !map->active_and_enabled() || map->range <= 0) return;
  const PixelRect& r = e.rect;
  if (!e.object->get_component<Image>()) ui.draw_rect(r, {0, 0, 0, 0.45f});
  float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2, half = std::min(r.width(), r.height()) / 2;
  float dot = std::max(2.0f, half / 25);
  for (auto& blip : map->blips()) {
    float x = cx + blip.offset.x / map->range * half, y = cy + blip.offset.z / map->range * half;
    if (!r.contains(x, y)) continue;
    ui.draw_rect({x - dot, y - dot, x + dot, y + dot}, blip.color);
  }
  ui.draw_rect({cx - dot, cy - dot, cx + dot, cy + dot}, {1, 1, 1, 1});
  ui.draw_rect({cx - dot / 2, cy + dot, cx + dot / 2, cy + 2.5f * dot}, {1, 1, 1, 1});
}

}  // namespace fl
