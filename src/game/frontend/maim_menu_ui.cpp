/*
 * Loads the scene "game_play" as soon as its operation is called.
 */
#include "game/frontend/maim_menu_ui.h"

#include "engine/data/scene_manager.h"

void maim_menu_UI::loadNext() { scenes().load("game_play"); }
FL_REGISTER_COMPONENT(maim_menu_UI)
