/*
 * Holds one fixed set of lighting values for each time of day and hands out a fresh copy through
 * world_light. The name functions turn a TimeOfDay into text and back. The colour helpers convert
 * sRGB channels to linear light and weigh a linear colour into one brightness.
 */
#include "engine/render/world_light.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {

// A warm sun high up, a blue sky with a few clouds.
WorldLight day() {
  WorldLight l;
  // Normalizing keeps the direction and makes the length 1; here y becomes about 0.89, some 63
  // degrees up. Stars and lamps_lit keep their defaults, 0 and false.
  l.to_sun = Vec3{-0.4f, 1.0f, -0.3f}.normalized();
  l.sun = {1.05f, 0.96f, 0.82f};
  l.sky_ambient = {0.26f, 0.30f, 0.38f};
  l.ground_ambient = {0.13f, 0.11f, 0.09f};
  l.horizon = {0.62f, 0.71f, 0.80f};
  l.zenith = {0.26f, 0.46f, 0.76f};
  l.fog_start = 40, l.fog_end = 250;
  l.disc = {1.0f, 0.97f, 0.88f};
  l.disc_degrees = 2.5f;
  l.clouds = 0.35f;
  l.cloud_color = {0.97f, 0.97f, 0.98f};
  return l;
}

// The sun low over the horizon: orange light, long shadows, the lamps on.
WorldLight dusk() {
  WorldLight l;
  // y comes to about 0.26 after normalizing, some 15 degrees above the horizon.
  l.to_sun = Vec3{-0.8f, 0.26f, -0.55f}.normalized();
  l.sun = {0.95f, 0.52f, 0.26f};
  l.sky_ambient = {0.15f, 0.13f, 0.19f};
  l.ground_ambient = {0.08f, 0.055f, 0.04f};
  l.horizon = {0.93f, 0.60f, 0.40f};
  l.zenith = {0.20f, 0.24f, 0.45f};
  l.fog_start = 30, l.fog_end = 200;
  l.disc = {1.0f, 0.78f, 0.45f};
  l.disc_degrees = 3.5f;
  l.clouds = 0.45f;
  l.cloud_color = {0.85f, 0.52f, 0.45f};
  l.lamps_lit = true;
  return l;
}

// A cold moon, a dark blue sky with stars: the lamps do most of the lighting.
WorldLight night() {
  WorldLight l;
  l.to_sun = Vec3{0.45f, 0.55f, 0.7f}.normalized();
  // By luminance() this is about 0.076, against about 0.97 for the day's sun.
  l.sun = {0.06f, 0.075f, 0.13f};
  l.sky_ambient = {0.03f, 0.038f, 0.065f};
  l.ground_ambient = {0.012f, 0.012f, 0.016f};
  l.horizon = {0.11f, 0.14f, 0.22f};
  l.zenith = {0.02f, 0.03f, 0.08f};
  l.fog_start = 25, l.fog_end = 170;
  l.disc = {0.92f, 0.94f, 1.0f};
  l.disc_degrees = 2.2f;
  l.clouds = 0.3f;
  l.cloud_color = {0.16f, 0.18f, 0.25f};
  l.stars = 1;
  l.lamps_lit = true;
  return l;
}

}  // namespace

std::string_view time_of_day_name(TimeOfDay when) {
  switch (when) {
    case TimeOfDay::Day:
      return "day";
    case TimeOfDay::Dusk:
      return "dusk";
    case TimeOfDay::Night:
      break;
  }
  // Night is returned after the switch, so every path yields a name.
  return "night";
}

// Compares against time_of_day_name, so the two directions cannot drift apart. The match is exact:
// "Day" gives nullopt.
std::optional<TimeOfDay> time_of_day_named(std::string_view name) {
  for (TimeOfDay t : {TimeOfDay::Day, TimeOfDay::Dusk, TimeOfDay::Night})
    if (time_of_day_name(t) == name) return t;
  return std::nullopt;
}

WorldLight world_light(TimeOfDay when) {
  switch (when) {
    case TimeOfDay::Day:
      return day();
    case TimeOfDay::Dusk:
      return dusk();
    case TimeOfDay::Night:
      break;
  }
  return night();
}

// A plain 2.2 power approximates the sRGB curve: 0.5 gives about 0.218. Negative input is raised
// to 0, since pow would return NaN for it.
float srgb_to_linear(float srgb) { return std::pow(std::max(srgb, 0.0f), 2.2f); }

// The weights add up to 1, so a grey keeps its own value. Alpha is ignored, and sRGB colours such
// as horizon need srgb_to_linear first.
float luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace fl
