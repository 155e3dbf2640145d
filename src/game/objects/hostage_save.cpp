/*
 * Completes the mission when the player enters the trigger with no soldiers left, and loads the
 * result scene two seconds later. An entry made while soldiers remain does not count, even if they
 * fall afterwards.
 */
#include "game/objects/hostage_save.h"

#include "engine/data/scene_manager.h"
#include "engine/physics/collider.h"
#include "game/objects/objective_progress.h"
#include "game/state/mission_counters.h"

using n_level_handeling::MissionCounters;

void hostage_save::describe(fl::TypeBuilder<hostage_save>& t) { t.op("LoadNextScene", &hostage_save::LoadNextScene); }
FL_REGISTER_COMPONENT(hostage_save)

void hostage_save::on_trigger_enter(fl::Collider& other) {
  if (other.object().tag != "Player" || MissionCounters::i_totSoldier > 0) return;
  MissionCounters::is_complete = true;
  call_later("LoadNextScene", 2);
}

void hostage_save::LoadNextScene() { scenes().load(objective::kResultScene); }
