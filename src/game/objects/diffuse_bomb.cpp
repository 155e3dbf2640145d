/*
 * Counts stay events of the player while no soldiers are left and shows the count as a fill. A
 * full count completes the mission and loads the result scene two seconds later; leaving resets
 * it.
 */
#include "game/objects/diffuse_bomb.h"

#include "engine/data/scene_manager.h"
#include "engine/physics/collider.h"
#include "game/objects/objective_progress.h"
#include "game/state/mission_counters.h"

using n_level_handeling::MissionCounters;

void diffuse_bomb::describe(fl::TypeBuilder<diffuse_bomb>& t) {
  t.field("counter", &diffuse_bomb::counter);
  t.op("LoadNextScene", &diffuse_bomb::LoadNextScene);
}
FL_REGISTER_COMPONENT(diffuse_bomb)

void diffuse_bomb::on_trigger_stay(fl::Collider& other) {
  if (other.object().tag != "Player" || MissionCounters::i_totSoldier > 0) return;
  if (counter < kStaysToDefuse) {
    counter += 1;
    objective::set_fill(counter / kStaysToDefuse);
    return;
  }
  // Reached one event after the bar is full: event 500 sets the fill to 1 and returns, event 501
  // gets here.
  if (fl::SceneObject* o = find("img_fill"))
    if (auto* image = o->get_component<fl::Image>()) image->set_enabled(false);
  MissionCounters::is_complete = true;
  call_later("LoadNextScene", 2);
}

void diffuse_bomb::on_trigger_leave(fl::Collider&) {
  counter = 0;
  objective::set_fill(0);
}

void diffuse_bomb::LoadNextScene() { scenes().load(objective::kResultScene); }
