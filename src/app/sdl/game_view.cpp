/*
 * Decides which laid-out widgets the desktop player gets and draws what the engine's renderer does
 * not: the minimap's contents and a few lines of HUD text. draw_game runs the whole path:
 * game_layout filters and moves the widgets, game_view supplies the callback that fills in the
 * minimap, and draw_game_frame draws the scene and then the text. Rectangles have y growing
 * upwards, so distances from the top are taken off the height. Sizes are written for a picture 720
 * high and multiplied by height / 720 and the player's UI scale.
 */
#include "app/sdl/game_view.h"

#include <algorithm>
#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/render/sdl/ui_renderer.h"
#include "engine/ui/widgets.h"
#include "framework/minimap.h"
#include "framework/player_controller.h"
#include "framework/touch_controls.h"
#include "framework/weapon.h"
#include "framework/weapon_list.h"
#include "game/mission/play_ui.h"

namespace fl {

namespace {

constexpr float kMinimapSide = 150, kMargin = 20;  // at 1280×720
// Over the world every line stands on a plate, so it reads on sky and sand alike.
const Color kHudText{1, 1, 1, 1}, kHudKey{1, 0.78f, 0.45f, 1}, kHudPlate{0, 0, 0, 0.72f};

// Looks at the ancestors as well as the object itself, so a label or icon nested inside a touch
// control disappears together with it.
bool is_touch_control(const UiElement& e) {
  for (const SceneObject* o = e.object; o; o = o->parent())
    if (o->get_component<fw::TouchButton>() || o->get_component<fw::TouchStick>() ||
        o->get_component<fw::TouchOnly>())
      return true;
  return false;
}

bool is_minimap(const UiElement& e) { return e.object->get_component<fw::MapSystem>() != nullptr; }

// Searches depth first, the object itself before its children; the first list met wins, and null
// means the whole subtree has none.
const fw::WeaponList* weapon_list_below(const SceneObject& o) {
  if (auto* list = o.get_component<fw::WeaponList>()) return list;
  for (auto& child : o.children())
    if (auto* list = weapon_list_below(*child)) return list;
  return nullptr;
}

std::string gun_in_hand() {
  auto* player = fw::PlayerController::current();
  const fw::WeaponList* list = player ? weapon_list_below(player->object()) : nullptr;
  const fw::Weapon* gun = list ? list->current_weapon() : nullptr;
  return gun ? gun->name : "";
}

// The mission's objective once its briefing is closed (the briefing shows it while open).
std::string objective_line(const playUI& hud) {
  SceneObject* panel = hud.instructional_panel.get();
  if (!panel || panel->active_in_hierarchy()) return "";
  SceneObject* text = panel->find_child("instruction_text");
  auto* widget = text ? text->get_component<Text>() : nullptr;
  return widget ? widget->text : "";
}

// The scale follows the window's height alone, while right-hand positions are measured back from
// its width. At 1920×1080 with a UI scale of 1, s is 1.5: the health line has text size 30 and
// spans y 930 to 975.
void draw_desktop_hud(UiRenderer& ui, int width, int height, const HudOptions& options) {
  const playUI* hud = playUI::Instance.get();
  if (!hud || !hud->active_and_enabled()) return;
  float s = height / 720.0f * options.ui_scale, w = static_cast<float>(width), h = static_cast<float>(height);
  auto size = [s](float px) { return std::max(8, static_cast<int>(px * s)); };
  ui.draw_text("[" + options.health_box_key + "] HEALTH BOXES " + std::to_string(hud->i_heath_box), size(20),
               {kMargin * s, h - 100 * s, 420 * s, h - 70 * s}, kHudText, TextAlign::Left, kHudPlate);
  std::string objective = objective_line(*hud);
  if (!objective.empty())
    ui.draw_text(objective, size(17), {260 * s, h - 110 * s, w - 200 * s, h - 72 * s}, kHudKey, TextAlign::Center,
                 kHudPlate);
  ui.draw_text(gun_in_hand(), size(20), {w - 480 * s, 60 * s, w - 60 * s, 88 * s}, kHudText, TextAlign::Right, kHudPlate);
}

}  // namespace

bool player_has_view(const SceneManager& scenes) {
  Camera* cam = active_camera(scenes);
  return cam && belongs_to_player(cam->object());
}

// At 1280×720 with a UI scale of 1 the minimap goes to x 1110..1260 and y 550..700, whatever place
// the scene gave it.
std::vector<UiElement> game_layout(const SceneManager& scenes, float width, float height, const HudOptions& hud) {
  auto elements = layout_ui(scenes, width, height, hud.ui_scale);
  std::erase_if(elements, [&](const UiElement& e) { return is_touch_control(e) || (is_minimap(e) && !hud.minimap_shown); });
  float s = height / 720 * hud.ui_scale;
  for (auto& e : elements)
    if (is_minimap(e)) e.rect = {width - (kMargin + kMinimapSide) * s, height - (kMargin + kMinimapSide) * s,
                                 width - kMargin * s, height - kMargin * s};
  return elements;
}

// The marker set is copied into the callback, so the view stays usable after `hud` is gone.
FrameView game_view(const HudOptions& hud) {
  FrameView view;
  view.after_widget = [markers = hud.marker_set](UiRenderer& ui, const UiElement& e) { draw_minimap(ui, e, markers); };
  return view;
}

void draw_game_frame(Renderer& renderer, const SceneManager& scenes, const std::vector<UiElement>& elements,
                     int width, int height, const FrameView& view, const HudOptions& hud) {
  renderer.draw(scenes, elements, width, height, view);
  // The text gets a begin/end pass of its own once the scene is drawn, which puts it above the
  // widgets.
  renderer.ui().begin(width, height);
  draw_desktop_hud(renderer.ui(), width, height, hud);
  renderer.ui().end();
}

void draw_game(Renderer& renderer, const SceneManager& scenes, int width, int height, const HudOptions& hud) {
  draw_game_frame(renderer, scenes, game_layout(scenes, static_cast<float>(width), static_cast<float>(height), hud),
                  width, height, game_view(hud), hud);
}

void draw_minimap(UiRenderer& ui, const UiElement& e, fw::MarkerSet markers) {
  auto* map = e.object->get_component<fw::MapSystem>();
  // The callback is run for widgets of other kinds too, and those have no map. A range of zero
  // would make the divisions below meaningless.
  if (!map || !map->active_and_enabled() || map->range <= 0) return;
  const PixelRect& r = e.rect;
  if (!e.object->get_component<Image>()) ui.draw_rect(r, {0, 0, 0, 0.45f});
  // Half the shorter side stands for the map's range on both axes, which keeps directions true in
  // an oblong rectangle. In a 150-pixel square half is 75 and dot is 3, and a blip at half the
  // range to the right lands 37.5 pixels from the middle.
  float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2, half = std::min(r.width(), r.height()) / 2;
  float dot = std::max(2.0f, half / 25);
  for (auto& blip : map->blips()) {
    float x = cx + blip.offset.x / map->range * half, y = cy + blip.offset.z / map->range * half;
    if (!r.contains(x, y)) continue;
    fw::MarkerLook look = fw::map_marker_look(markers, blip.kind, blip.color);
    if (look.picture.empty())
      ui.draw_rect({x - dot, y - dot, x + dot, y + dot}, look.color);
    else
      ui.draw_picture(look.picture, {x - 2 * dot, y - 2 * dot, x + 2 * dot, y + 2 * dot}, look.color);
  }
  // Drawn after the blips so that none covers the player; the narrower block on top marks the
  // facing.
  ui.draw_rect({cx - dot, cy - dot, cx + dot, cy + dot}, {1, 1, 1, 1});
  ui.draw_rect({cx - dot / 2, cy + dot, cx + dot / 2, cy + 2.5f * dot}, {1, 1, 1, 1});
}

}  // namespace fl
