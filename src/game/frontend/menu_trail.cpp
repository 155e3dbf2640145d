/*
 * Keeps the visited screens as a stack of indices and derives the back step and the title from it.
 * follow() updates the stack from what is visible, and title() later uses its top as an index, so
 * both need the same `screens` list in the same order. Overlays never enter the stack: they are
 * looked up afresh on each call.
 */
#include "game/frontend/menu_trail.h"

#include <algorithm>

void MenuScreen::describe(fl::RecordBuilder<MenuScreen>& r) {
  r.field("panel", &MenuScreen::panel);
  r.field("title", &MenuScreen::title);
}

void MenuOverlay::describe(fl::RecordBuilder<MenuOverlay>& r) {
  r.field("panel", &MenuOverlay::panel);
  r.field("close", &MenuOverlay::close);
  r.field("title", &MenuOverlay::title);
}

bool MenuTrail::shown(const fl::SceneObject& panel) {
  if (!panel.active_in_hierarchy()) return false;
  auto* canvas = panel.get_component<fl::Canvas>();
  return !canvas || canvas->enabled();
}

// A panel with a canvas of its own keeps running while hidden: only its drawing is switched.
void MenuTrail::set_shown(fl::SceneObject& panel, bool shown) {
  if (auto* canvas = panel.get_component<fl::Canvas>())
    canvas->set_enabled(shown);
  else
    panel.set_active(shown);
}

void MenuTrail::follow(const std::vector<MenuScreen>& screens) {
  int now = -1;
  // No break on a match: when several screens are visible, the highest index wins.
  for (int i = 0; i < static_cast<int>(screens.size()); ++i)
    if (screens[i].panel && shown(*screens[i].panel)) now = i;
  if (now < 0 || now == current()) return;
  // From a trail of 0, 2, 5, showing screen 2 leaves 0, 2, while showing screen 7 gives 0, 2, 5,
  // 7.
  if (auto seen = std::ranges::find(trail_, now); seen != trail_.end())
    trail_.erase(seen + 1, trail_.end());
  else
    trail_.push_back(now);
}

const MenuOverlay* MenuTrail::top_overlay(const std::vector<MenuOverlay>& overlays) {
  for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
    if (it->panel && shown(*it->panel)) return &*it;
  return nullptr;
}

const std::string* MenuTrail::title(const std::vector<MenuScreen>& screens, const std::vector<MenuOverlay>& overlays) const {
  for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
    if (it->panel && shown(*it->panel) && !it->title.empty()) return &it->title;
  return current() >= 0 ? &screens[static_cast<size_t>(current())].title : nullptr;
}
