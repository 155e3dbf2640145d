#include "game/mission/health_boxes.h"

#include "engine/store/preference_store.h"
#include "game/state/keys.h"

namespace mission {

bool spend_health_box(fl::Component& self, int& count, fl::SceneObject& pop_up) {
  count = self.prefs().get(keys::TotalHealthBox);
  if (count < 1) {
    self.clock().set_game_speed(0);
    pop_up.set_active(true);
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
