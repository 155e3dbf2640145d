#pragma once
// How the world is lit at each time of day: the sun (or the moon), the light from the sky above
// and the ground below, the fog, and the sky itself. The renderer draws by it; it is plain data, so
// headless code reads it too (lights.h says how lit a point is).
#include <optional>
#include <string_view>

#include "engine/core/math.h"

namespace fl {

enum class TimeOfDay { Day, Dusk, Night };
// "day", "dusk", "night".
std::string_view time_of_day_name(TimeOfDay when);
std::optional<TimeOfDay> time_of_day_named(std::string_view name);

struct WorldLight {
  Vec3 to_sun;                        // unit, toward the sun by day and dusk, the moon at night
  Color sun;                          // linear
  Color sky_ambient, ground_ambient;  // linear: what lights a face turned up, or down
  // sRGB. The fog takes the horizon's colour, so far objects fade into the sky.
  Color horizon, zenith;
  float fog_start = 0, fog_end = 0;  // metres from the eye
  // The sky: the disc of the sun or the moon (sRGB, and its width in degrees), how much of it
  // cloud covers (0..1) and the clouds' colour (sRGB), and how bright the stars are (0 by day).
  Color disc;
  float disc_degrees = 0;
  float clouds = 0;
  Color cloud_color;
  float stars = 0;
  // Lamps that light only after dark (PointLight::after_dark), and glowing surfaces, are on.
  bool lamps_lit = false;
};

WorldLight world_light(TimeOfDay when);

// An sRGB channel (0..1) as linear light.
float srgb_to_linear(float srgb);
// How bright a linear colour looks (Rec. 709 weights).
float luminance(const Color& linear);

}  // namespace fl
