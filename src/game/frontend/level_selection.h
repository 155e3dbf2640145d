#pragma once
// The level list of the menu: pages of level buttons, playable up to the mode's record, and the
// loader that starts the chosen mission half a second after a level is picked.
#include <vector>

#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"
#include "framework/class_instance.h"

class level_selection : public fl::Component {
 public:
  // The list created last.
  static fw::ClassInstance<level_selection> Instance;

  // Position i is the button of the level after the always-playable first one.
  std::vector<fl::Ref<fl::Button>> level_btn;
  std::vector<fl::Ref<fl::SceneObject>> lock_btn;  // matched by position with level_btn
  fl::Ref<fl::SceneObject> loading;
  int hl = 0;
  std::vector<fl::Ref<fl::SceneObject>> bundle;  // pages, one shown at a time
  fl::Ref<fl::Button> prev_btn;
  fl::Ref<fl::Button> next_btn;
  int counter = 0;

  // Rebuilds which buttons are playable and which carry a lock from the saved mode and record.
  void SetLevelSelectionButton();
  void press_next();
  void press_back();
  void level_select(int level_no);
  fl::Routine loadNext();

  static void describe(fl::TypeBuilder<level_selection>& t);

 protected:
  void on_create() override;
  void on_first_frame() override;

 private:
  void show_page();
};
