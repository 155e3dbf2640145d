#pragma once
// The menu's back control: Escape acts as the back button of the menu's main_UI.
#include <string>

#include "engine/core/component_type.h"
#include "game/frontend/main_ui.h"

class back_control : public fl::Component {
 public:
  fl::Ref<main_UI> menu;

  static void describe(fl::TypeBuilder<back_control>& t) {
    t.field("menu", &back_control::menu);
    t.check([](const back_control& b) { return b.menu ? std::string() : std::string("menu: must be set in the scene"); });
  }

 protected:
  void on_frame() override;
};
