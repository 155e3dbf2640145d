#pragma once
// The fight's markers (the minimap's blips, the hit marker round the crosshair) in the set the
// player chose ("fireline.markers"): the standard colours, or a colour-blind-safe set in which
// each kind has a shape of its own as well as a colour that stays apart from the others for
// every kind of colour vision.
#include <string>

#include "engine/core/math.h"
#include "engine/store/pref_key.h"

namespace fl {
class PreferenceStore;
}

namespace fw {

inline const fl::PrefKey<int> MarkerSetKey{"fireline.markers", 0};

enum class MarkerSet { Standard = 0, ColourSafe = 1 };
// The saved set; anything else reads as the standard one.
MarkerSet marker_set(const fl::PreferenceStore& store);

enum class MarkerKind { Enemy, Objective };

// How a blip shows: a picture under assets/ ("" for the standard square dot) in a colour.
struct MarkerLook {
  std::string picture;
  fl::Color color;
};
MarkerLook map_marker_look(MarkerSet set, MarkerKind kind, const fl::Color& standard);

// The colour-blind-safe palette's colours.
namespace safe_colours {
inline constexpr fl::Color vermillion{0.84f, 0.37f, 0, 1}, sky_blue{0.34f, 0.71f, 0.91f, 1},
    yellow{0.94f, 0.89f, 0.26f, 1}, white{1, 1, 1, 1};
}  // namespace safe_colours

}  // namespace fw
