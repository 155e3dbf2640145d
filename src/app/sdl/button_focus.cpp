/*
 * Moves a keyboard or controller focus between the buttons of a UI layout. Both methods work from
 * the buttons that can be pressed in the elements passed in, so the caller should give them the
 * current layout. Only a weak reference to the focused object is kept between calls.
 */
#include "app/sdl/button_focus.h"

#include <cmath>
#include <limits>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace fl {

namespace {

struct Reachable {
  Button* button;
  float x, y;  // centre
};

// Buttons a click on their centre would press (visible, pressable, not covered).
std::vector<Reachable> reachable(const std::vector<UiElement>& elements) {
  std::vector<Reachable> out;
  for (auto& e : elements) {
    auto* b = e.object->get_component<Button>();
    if (!b) continue;
    float x = (e.rect.x0 + e.rect.x1) / 2, y = (e.rect.y0 + e.rect.y1) / 2;
    // Asking button_at for the centre leaves out a button when something else would take the click
    // there.
    if (button_at(elements, x, y) == b) out.push_back({b, x, y});
  }
  return out;
}

}  // namespace

Button* ButtonFocus::focused(const std::vector<UiElement>& elements) const {
  auto o = object_.lock();
  if (!o) return nullptr;
  for (auto& r : reachable(elements))
    if (&r.button->object() == o.get()) return r.button;
  return nullptr;
}

void ButtonFocus::move(const std::vector<UiElement>& elements, float dx, float dy, float width, float height) {
  auto candidates = reachable(elements);
  if (candidates.empty()) return;
  const Reachable* from = nullptr;
  if (Button* current = focused(elements))
    for (auto& c : candidates)
      if (c.button == current) from = &c;
  const Reachable* best = nullptr;
  float best_score = std::numeric_limits<float>::max();
  for (auto& c : candidates) {
    float score;
    if (!from) {
      score = std::hypot(c.x - width / 2, c.y - height / 2);
    } else {
      float along = (c.x - from->x) * dx + (c.y - from->y) * dy;
      if (c.button == from->button || along <= 0) continue;
      float across = std::fabs((c.x - from->x) * dy - (c.y - from->y) * dx);
      // Sideways distance counts double. Moving right from (0,0), a button at (100,0) scores 100
      // and one at (40,40) scores 40 + 2 * 40 = 120, so the farther one straight ahead wins.
      score = along + 2 * across;  // prefer what lies straight ahead
    }
    if (score < best_score) best_score = score, best = &c;
  }
  if (best) object_ = best->button->object().weak_from_this();
}

}  // namespace fl
