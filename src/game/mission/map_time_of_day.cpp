/*
 * Reads the saved map number once, at creation, and sets the time of day on the WorldLighting
 * beside it.
 */
#include "game/mission/map_time_of_day.h"

#include "engine/core/scene_object.h"
#include "engine/render/lights.h"
#include "engine/store/preference_store.h"
#include "game/state/keys.h"

void MapTimeOfDay::on_create() {
  auto* lighting = object().get_component<fl::WorldLighting>();
  switch (prefs().get(keys::SelectMap)) {
    case 1:
      lighting->set(fl::TimeOfDay::Day);
      break;
    case 2:
      lighting->set(fl::TimeOfDay::Dusk);
      break;
    case 3:
      lighting->set(fl::TimeOfDay::Night);
      break;
    // Leaves the lighting untouched.
    default:
      break;
  }
}

void MapTimeOfDay::describe(fl::TypeBuilder<MapTimeOfDay>& t) {
  // on_create() uses the WorldLighting without a null test, so this check is what demands one.
  t.check([](const MapTimeOfDay& m) -> std::string {
    return m.object().get_component<fl::WorldLighting>() ? "" : "needs a WorldLighting on its object";
  });
}
FL_REGISTER_COMPONENT(MapTimeOfDay)
