#pragma once
// The loading screen's bar: it fills over the wait before the menu or a mission appears, starting
// empty each time the screen is shown.
#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"

class loading_bar : public fl::Component {
 public:
  fl::Ref<fl::Image> bar;  // drawn with a horizontal fill
  float duration = 0.5f;   // seconds: the menu's and the level list's wait

  static void describe(fl::TypeBuilder<loading_bar>& t);

 protected:
  void on_enable() override;
  void on_frame() override;

 private:
  double elapsed_ = 0;
};
