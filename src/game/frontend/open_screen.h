#pragma once
// Opens a menu screen that no menu operation switches on (the map, story and special-gun screens)
// over the screen it is reached from, and closes it back; the menu title follows when given.
#include <string>

#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"
#include "game/frontend/scene_checks.h"

class open_screen : public fl::Component {
 public:
  fl::Ref<fl::SceneObject> screen;
  fl::Ref<fl::SceneObject> from;
  fl::Ref<fl::Text> title_text;  // optional
  std::string title;             // shown while the screen is open
  std::string from_title;        // shown again on the way back


  void open();
  void close();

  static void describe(fl::TypeBuilder<open_screen>& t) {
    t.field("screen", &open_screen::screen);
    t.field("from", &open_screen::from);
    t.field("title_text", &open_screen::title_text);
    t.field("title", &open_screen::title);
    t.field("from_title", &open_screen::from_title);
    t.op("open", &open_screen::open);
    t.op("close", &open_screen::close);
    t.check([](const open_screen& o) { return frontend::first_unset({{"screen", bool(o.screen)}, {"from", bool(o.from)}}); });
  }
};
