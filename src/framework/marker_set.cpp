/*
 * Reads the saved choice of marker set and picks a blip's picture and colour from it; the caller's
 * own colour is used only in the standard set.
 */
#include "framework/marker_set.h"

#include "engine/store/preference_store.h"

namespace fw {

MarkerSet marker_set(const fl::PreferenceStore& store) {
  return store.get(MarkerSetKey) == 1 ? MarkerSet::ColourSafe : MarkerSet::Standard;
}

MarkerLook map_marker_look(MarkerSet set, MarkerKind kind, const fl::Color& standard) {
  if (set == MarkerSet::Standard) return {"", standard};
  if (kind == MarkerKind::Enemy) return {"pictures/marker_enemy", safe_colours::vermillion};
  return {"pictures/marker_objective", safe_colours::sky_blue};
}

}  // namespace fw
