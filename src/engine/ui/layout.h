#pragma once
// Where the UI widgets go on a window of a given size, in draw order.
//
// A canvas whose Canvas component is enabled, on an object active in the hierarchy, covers the
// window; canvases draw by sort_order, then in scene order. Inside one, objects draw parent first.
// A UiRect places its object in the parent's rectangle: anchors are fractions of the parent,
// offsets are pixels at the 1280×720 reference, scaled by window height / 720. An object without
// a UiRect fills its parent. Pixels count from the bottom-left corner, y up.
#include <vector>

namespace fl {

class SceneManager;
class SceneObject;

struct PixelRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool contains(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
};

struct UiElement {
  SceneObject* object;
  PixelRect rect;
  // Inside a button that cannot be pressed (not interactable or disabled): drawn greyed.
  bool dimmed;
  float scale = 1;  // window pixels per reference pixel: offsets and text sizes grow with it
};

constexpr float kReferenceHeight = 720;

// `ui_scale` sizes everything beyond the window's own scale (the player's UI scale).
std::vector<UiElement> layout_ui(const SceneManager& scenes, float width, float height, float ui_scale = 1);

}  // namespace fl
