#pragma once
// The practice range's way back to the main menu.
#include "engine/core/component_type.h"

class practice_range : public fl::Component {
 public:
  void load_main_menu();

  static void describe(fl::TypeBuilder<practice_range>& t) { t.op("load_main_menu", &practice_range::load_main_menu); }
};
