/*
 * Offers one operation to the scene and has no fields to set.
 */
#pragma once
// Loads the practice range.
#include "engine/core/component_type.h"

class maim_menu_UI : public fl::Component {
 public:
  void loadNext();
  static void describe(fl::TypeBuilder<maim_menu_UI>& t) { t.op("loadNext", &maim_menu_UI::loadNext); }
};
