/*
 * Passes an Escape press to the menu's exit(), which picks the step back.
 */
#include "game/frontend/back_control.h"

#include "engine/app/application.h"

FL_REGISTER_COMPONENT(back_control)

void back_control::on_frame() {
  if (app().input().went_down(fl::Key::Escape)) menu->exit();
}
