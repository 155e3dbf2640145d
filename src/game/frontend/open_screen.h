#pragma once
// Opens a menu screen that no menu operation switches on (the map, story and special-gun screens)
// in place of the screen it is reached from. The menu's back returns to that screen, and its
// title bar names the one opened.
#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"
#include "game/frontend/scene_checks.h"

class open_screen : public fl::Component {
 public:
  fl::Ref<fl::SceneObject> screen;
  fl::Ref<fl::SceneObject> from;

  void open();

  static void describe(fl::TypeBuilder<open_screen>& t) {
    t.field("screen", &open_screen::screen);
    t.field("from", &open_screen::from);
    t.op("open", &open_screen::open);
    t.check([](const open_screen& o) { return frontend::first_unset({{"screen", bool(o.screen)}, {"from", bool(o.from)}}); });
  }
};
