#pragma once
// How the world is lit: the sun, the light from the sky above and the ground below, the fog and
// the sky's colours. The renderer draws by it; it is plain data, so headless code reads it too.
#include "engine/core/math.h"

namespace fl {

struct WorldLight {
  Vec3 to_sun;                        // unit, toward the sun
  Color sun;                          // linear
  Color sky_ambient, ground_ambient;  // linear: what lights a face turned up, or down
  // sRGB. The fog takes the horizon's colour, so far objects fade into the sky.
  Color horizon, zenith;
  float fog_start = 0, fog_end = 0;  // metres from the eye
};

// A clear day: a warm sun high up, a blue sky.
WorldLight daylight();

// An sRGB channel (0..1) as linear light.
float srgb_to_linear(float srgb);

}  // namespace fl
