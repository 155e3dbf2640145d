/*
 * Plays the click, then swaps one scene object for another.
 */
#include "game/frontend/open_screen.h"

#include "game/state/sound_manager.h"

FL_REGISTER_COMPONENT(open_screen)

void open_screen::open() {
  SoundManager::click();
  from->set_active(false);
  screen->set_active(true);
}
