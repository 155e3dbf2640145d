#include "game/frontend/back_control.h"

#include "engine/core/application.h"
#include "game/state/sound_manager.h"

FL_REGISTER_COMPONENT(back_control)

void back_control::on_frame() {
  if (app().input().went_down(fl::Key::Escape)) menu->exit();
}

FL_REGISTER_COMPONENT(practice_range)

void practice_range::load_main_menu() {
  SoundManager::click();
  scenes().load("main_menu");
}
