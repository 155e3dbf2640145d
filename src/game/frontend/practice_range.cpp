#include "game/frontend/practice_range.h"

#include "engine/data/scene_manager.h"
#include "game/state/sound_manager.h"

FL_REGISTER_COMPONENT(practice_range)

void practice_range::load_main_menu() {
  SoundManager::click();
  scenes().load("main_menu");
}
