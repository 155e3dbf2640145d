/*
 * Each operation hides one screen before it shows the other, so the two are never up together
 * between the calls.
 */
#include "game/frontend/open_screen.h"

#include "game/state/sound_manager.h"

FL_REGISTER_COMPONENT(open_screen)

void open_screen::open() {
  SoundManager::click();
  from->set_active(false);
  screen->set_active(true);
  if (title_text) title_text->text = title;
}

void open_screen::close() {
  SoundManager::click();
  screen->set_active(false);
  from->set_active(true);
  if (title_text) title_text->text = from_title;
}
