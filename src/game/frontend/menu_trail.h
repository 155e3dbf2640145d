#pragma once
// The way back through the menu. The screens the player went through, in order, and the panels
// that open over them (questions, stores, pop-ups): back closes the panel on top, or goes to the
// screen before; the title always names what is shown. The trail follows what is shown, so a
// screen opened by any component (the shop's next, a screen's own button) is on it too.
#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"

// A screen of the menu and the title shown over it.
struct MenuScreen {
  fl::Ref<fl::SceneObject> panel;  // shown when active and, if it has a Canvas, drawing
  std::string title;
  static void describe(fl::RecordBuilder<MenuScreen>& r);
};

// A panel over the screens and the button that backs out of it (for a question, the safe answer).
struct MenuOverlay {
  fl::Ref<fl::SceneObject> panel;
  fl::Ref<fl::Button> close;
  std::string title;  // "" keeps the title of what is below
  static void describe(fl::RecordBuilder<MenuOverlay>& r);
};

class MenuTrail {
 public:
  // Whether a screen's or overlay's panel is on screen now.
  static bool shown(const fl::SceneObject& panel);
  static void set_shown(fl::SceneObject& panel, bool shown);

  // Notes the screen shown now (the last of `screens` that is): one seen before cuts the trail
  // back to it, a new one goes on top. Nothing shown (the loading screen) leaves it as it is.
  void follow(const std::vector<MenuScreen>& screens);
  // Puts these screens behind the one shown next, for a start straight on a later screen.
  void start_behind(std::vector<int> screens) { trail_ = std::move(screens); }
  // The screen shown and the one before it, as indices of the screens; -1 when there is none.
  int current() const { return trail_.empty() ? -1 : trail_.back(); }
  int previous() const { return trail_.size() < 2 ? -1 : trail_[trail_.size() - 2]; }
  // The overlay on top, or null when none is open.
  static const MenuOverlay* top_overlay(const std::vector<MenuOverlay>& overlays);
  // What the title bar says: the title of the top overlay that has one, else the shown screen's;
  // null with neither.
  const std::string* title(const std::vector<MenuScreen>& screens, const std::vector<MenuOverlay>& overlays) const;

 private:
  std::vector<int> trail_;
};
