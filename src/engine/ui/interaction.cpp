/*
 * Turns a pointer position, a held press or a focus direction into an action on a widget, working
 * from the laid-out element list in draw order. Hit testing walks that list from its end, climbs
 * from the element hit to the widget that owns it, and button_at then asks press_blocker, so
 * pointer and focus share one test. PointerPress and ButtonFocus keep weak references between
 * calls and look the component up again each time, so an object that has gone reads as nothing
 * held or focused.
 */
#include "engine/ui/interaction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/component.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/widgets.h"

namespace fl {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// An image at alpha 0.01 or below lets the pointer through. A disabled slider can still catch it
// through an enabled image on the same object.
bool catches_pointer(const SceneObject& o) {
  if (o.get_component<Button>()) return true;  // even a greyed-out one keeps the click off the world
  if (auto* s = o.get_component<Slider>(); s && s->enabled()) return true;
  auto* img = o.get_component<Image>();
  return img && img->enabled() && img->color.a > 0.01f;
}

// The widget of kind W that an element belongs to: its own, or the nearest one above it inside
// its canvas.
template <typename W>
W* owning(SceneObject* o) {
  for (; o; o = o->parent()) {
    // The widget is looked for before the canvas, so one on the canvas object itself still counts.
    if (auto* w = o->get_component<W>()) return w;
    if (o->get_component<Canvas>()) break;
  }
  return nullptr;
}

// An object missing from the list gives an empty rectangle; its zero width is what makes
// PointerPress::move leave the slider alone.
PixelRect rect_of(const std::vector<UiElement>& elements, const SceneObject& o) {
  for (auto& e : elements)
    if (e.object == &o) return e.rect;
  return {};
}

float middle_x(const PixelRect& r) { return (r.x0 + r.x1) / 2; }
float middle_y(const PixelRect& r) { return (r.y0 + r.y1) / 2; }

}  // namespace

std::string press_blocker(const SceneObject& o) {
  const std::string path = quoted(o.path());
  if (!o.active_in_hierarchy()) return "object " + path + " is not active";
  auto* b = o.get_component<Button>();
  if (!b) return "object " + path + " has no Button";
  if (!b->enabled()) return "the Button on " + path + " is disabled";
  if (!b->interactable) return "the Button on " + path + " is not interactable";
  bool on_canvas = false;
  // Climbs to the root instead of stopping at the first canvas, because a disabled canvas further
  // up hides the inner ones too.
  for (const SceneObject* p = &o; p; p = p->parent()) {
    if (auto* canvas = p->get_component<Canvas>()) {
      if (!canvas->enabled()) return "the canvas " + quoted(p->path()) + " of " + path + " does not draw";
      on_canvas = true;
    }
    if (auto* around = p->get_component<Button>(); p != &o && around && !around->pressable())
      return "the Button on " + quoted(p->path()) + " around " + path + " cannot be pressed";
  }
  if (!on_canvas) return "object " + path + " is on no canvas";
  return "";
}

std::string press_path(const SceneManager& scenes, std::string_view path) {
  SceneObject* o = scenes.find_path(path, true);
  if (!o) return "no object " + quoted(std::string(path));
  if (std::string why = press_blocker(*o); !why.empty()) return why;
  // An empty answer from press_blocker means the object has a Button, so the lookup cannot give
  // null here.
  o->get_component<Button>()->press();
  return "";
}

const UiElement* element_at(const std::vector<UiElement>& elements, float x, float y) {
  // Later elements are drawn over earlier ones, so the first match from the end is the topmost.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->rect.contains(x, y) && catches_pointer(*it->object)) return &*it;
  return nullptr;
}

Button* button_at(const std::vector<UiElement>& elements, float x, float y) {
  const UiElement* top = element_at(elements, x, y);
  // Only the topmost catcher is asked: a picture inside a button leads up to that button, while an
  // unrelated panel over it gives null.
  Button* b = top ? owning<Button>(top->object) : nullptr;
  return b && press_blocker(b->object()).empty() ? b : nullptr;
}

Slider* slider_at(const std::vector<UiElement>& elements, float x, float y) {
  const UiElement* top = element_at(elements, x, y);
  Slider* s = top && !top->dimmed ? owning<Slider>(top->object) : nullptr;
  // owning() also returns disabled sliders, hence the second test.
  return s && s->enabled() ? s : nullptr;
}

void PointerPress::down(const std::vector<UiElement>& elements, float x, float y) {
  object_.reset();
  if (Button* b = button_at(elements, x, y)) object_ = b->object().weak_from_this();
  else if (Slider* s = slider_at(elements, x, y)) object_ = s->object().weak_from_this();
  // A slider jumps to the pressed spot at once, without waiting for the pointer to move.
  move(elements, x);
}

void PointerPress::move(const std::vector<UiElement>& elements, float x) {
  Slider* s = held_slider();
  if (!s) return;
  PixelRect r = rect_of(elements, s->object());
  if (r.width() <= 0) return;
  // With a rectangle from 100 to 300, x = 150 gives f = 0.25, and a range of 0..10 then gives 2.5.
  // Past either end f stays at 0 or 1, so dragging outside the slider holds it at its limit.
  float f = std::clamp((x - r.x0) / r.width(), 0.0f, 1.0f);
  s->set_value(s->min_value + f * (s->max_value - s->min_value));
}

void PointerPress::up(const std::vector<UiElement>& elements, float x, float y) {
  Button* held = held_button();
  // The hold ends before the calls run, and also when the pointer comes up elsewhere and nothing
  // is pressed.
  object_.reset();
  if (held && button_at(elements, x, y) == held) held->press();
}

Button* PointerPress::held_button() const {
  auto o = object_.lock();
  return o ? o->get_component<Button>() : nullptr;
}

Slider* PointerPress::held_slider() const {
  auto o = object_.lock();
  return o ? o->get_component<Slider>() : nullptr;
}

namespace {

struct Reachable {
  Button* button;
  float x, y;  // middle
};

// Buttons a click on their middle would press.
std::vector<Reachable> reachable(const std::vector<UiElement>& elements) {
  std::vector<Reachable> out;
  for (auto& e : elements) {
    auto* b = e.object->get_component<Button>();
    if (!b) continue;
    float x = middle_x(e.rect), y = middle_y(e.rect);
    // A button whose middle is covered is left out even if its edges show.
    if (button_at(elements, x, y) == b) out.push_back({b, x, y});
  }
  return out;
}

}  // namespace

// object_ is kept when this gives null, so a focused button that was only covered for a while has
// the focus again once it is uncovered.
Button* ButtonFocus::focused(const std::vector<UiElement>& elements) const {
  auto o = object_.lock();
  if (!o) return nullptr;
  for (auto& r : reachable(elements))
    if (&r.button->object() == o.get()) return r.button;
  return nullptr;
}

bool ButtonFocus::press(const std::vector<UiElement>& elements) const {
  Button* b = focused(elements);
  if (b) b->press();
  return b;
}

void ButtonFocus::follow_defaults(const std::vector<UiElement>& elements) {
  std::vector<std::weak_ptr<SceneObject>> now;
  for (auto& r : reachable(elements)) {
    if (!r.button->takes_focus) continue;
    auto o = r.button->object().weak_from_this();
    // An expired entry locks to null and so matches no live button.
    bool was = std::ranges::any_of(defaults_in_reach_, [&](const auto& seen) { return seen.lock() == o.lock(); });
    // Only a new arrival takes the focus, so the player can move away from a default that stays on
    // screen. When several arrive together, the last in draw order wins.
    if (!was) object_ = o;
    now.push_back(std::move(o));
  }
  // Replacing the whole list makes a button that leaves reach and comes back count as new.
  defaults_in_reach_ = std::move(now);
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
      // along is the distance in the asked direction, across the distance to the side of it. Going
      // right from (100, 100), a button at (200, 100) scores 100 and one at (150, 140) scores 50 +
      // 2 * 40 = 130, so the farther but straighter one wins.
      float along = (c.x - from->x) * dx + (c.y - from->y) * dy;
      if (c.button == from->button || along <= 0) continue;
      float across = std::fabs((c.x - from->x) * dy - (c.y - from->y) * dx);
      score = along + 2 * across;  // prefer what lies straight ahead
    }
    if (score < best_score) best_score = score, best = &c;
  }
  // With nothing that way the focus stays where it was.
  if (best) object_ = best->button->object().weak_from_this();
}

}  // namespace fl
