/*
 * Loads the result scene when the fade-out ends, and switches the fade object off a second later.
 */
#include "game/mission/mission_fader.h"

#include "engine/app/application.h"

FL_REGISTER_COMPONENT(MissionFader)

void MissionFader::on_fade_out_complete() {
  scenes().load("level_end");
  start_routine(hide_after_load());
}

fl::Routine MissionFader::hide_after_load() {
  co_await fl::wait(1.0);
  if (fade_object) fade_object->object().set_active(false);
}
