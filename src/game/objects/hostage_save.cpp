/*
 * Completes the mission when the player enters the zone with no soldier left, then loads the
 * result scene two seconds later. An entry made while soldiers remain is ignored, so the player
 * has to leave and enter again.
 */
#include "game/objects/hostage_save.h"

#include "engine/data/scene_manager.h"
#include "engine/physics/collider.h"
#include "game/mission/level_handling.h"
#include "game/objects/objective_progress.h"

using n_level_handeling::level_handeling;

void hostage_save::describe(fl::TypeBuilder<hostage_save>& t) { t.op("LoadNextScene", &hostage_save::LoadNextScene); }
FL_REGISTER_COMPONENT(hostage_save)

void hostage_save::on_trigger_enter(fl::Collider& other) {
  if (other.object().tag != "Player" || level_handeling::i_totSoldier > 0) return;
  level_handeling::is_complete = true;
  call_later("LoadNextScene", 2);
}

void hostage_save::LoadNextScene() { scenes().load(objective::kResultScene); }
