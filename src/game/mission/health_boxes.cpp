/*
 * Decides whether a health box may be used, stores the reduced count and drives the two messages;
 * it does not change the player's hit points itself.
 */
#include "game/mission/health_boxes.h"

#include "engine/core/routine.h"
#include "engine/store/preference_store.h"
#include "framework/player_controller.h"
#include "game/state/keys.h"

namespace mission {

namespace {

fl::Routine hide_later(fl::Ref<fl::SceneObject> message) {
  co_await fl::wait(kFullHealthMessageSeconds);
  if (message) message->set_active(false);
}

}  // namespace

bool spend_health_box(fl::Component& self, int& count, fl::SceneObject& no_box, fl::SceneObject& full_health) {
  count = self.prefs().get(keys::TotalHealthBox);
  // Tested before the count, so a player at full health with no boxes sees this message and the
  // game keeps running.
  if (auto* player = fw::PlayerController::current(); player && player->hit_points >= kFullHealth) {
    full_health.set_active(true);
    self.start_routine(hide_later(fl::Ref<fl::SceneObject>(&full_health, &full_health)));
    return false;
  }
  if (count < 1) {
    // The game stays stopped until close_health_pop_ups sets the speed back to 1.
    self.clock().set_game_speed(0);
    no_box.set_active(true);
    return false;
  }
  count -= 1;
  self.prefs().set(keys::TotalHealthBox, count);
  return true;
}

void close_health_pop_ups(fl::Component& self, fl::SceneObject& no_box, fl::SceneObject& full_health) {
  self.clock().set_game_speed(1);
  no_box.set_active(false);
  full_health.set_active(false);
}

}  // namespace mission
