/*
 * Works out the scene's light from its live components, without drawing anything. The first active
 * WorldLighting picks the time of day, which gives the world's light; that in turn decides whether
 * the after_dark point lights shine.
 */
#include "engine/render/lights.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/data/scene_manager.h"

namespace fl {

bool PointLight::shining(const WorldLight& world) const {
  return active_and_enabled() && intensity > 0 && range > 0 && (!after_dark || world.lamps_lit);
}

void PointLight::on_frame() {
  // With fade 20, a flash of 3 drops to 2.68 after a frame of 0.016 s, and it stops at 0. A fade
  // of 0 keeps the light steady.
  if (intensity > 0 && fade > 0)
    intensity = std::max(0.0f, intensity - fade * static_cast<float>(clock().frame_time()));
}

void PointLight::describe(TypeBuilder<PointLight>& t) {
  t.field("color", &PointLight::color);
  t.field("range", &PointLight::range);
  t.field("intensity", &PointLight::intensity);
  t.field("fade", &PointLight::fade);
  t.field("after_dark", &PointLight::after_dark);
}
FL_REGISTER_COMPONENT(PointLight)

TimeOfDay WorldLighting::when() const { return time_of_day_named(time_of_day).value_or(TimeOfDay::Day); }

void WorldLighting::describe(TypeBuilder<WorldLighting>& t) {
  t.field("time_of_day", &WorldLighting::time_of_day);
  t.check([](const WorldLighting& w) -> std::string {
    // when quietly falls back to day for an unknown name, so this check is what reports one.
    if (time_of_day_named(w.time_of_day)) return "";
    return "time_of_day is \"" + w.time_of_day + "\": expected \"day\", \"dusk\" or \"night\"";
  });
}
FL_REGISTER_COMPONENT(WorldLighting)

TimeOfDay time_of_day(const SceneManager& scenes) {
  for (WorldLighting& w : scenes.live<WorldLighting>())
    if (w.active_and_enabled()) return w.when();
  return TimeOfDay::Day;
}

WorldLight current_light(const SceneManager& scenes) { return world_light(time_of_day(scenes)); }

float light_level(const SceneManager& scenes, const Vec3& point) {
  WorldLight world = current_light(scenes);
  float level = (luminance(world.sky_ambient) + luminance(world.ground_ambient)) / 2 + luminance(world.sun) / 2;
  for (PointLight& light : scenes.live<PointLight>()) {
    if (!light.shining(world)) continue;
    // Half way to the range, fall is 0.5 and the light a quarter. shining has already ruled out a
    // range of 0, so the division has a positive divisor.
    float fall = std::clamp(1 - distance(point, light.object().transform.position()) / light.range, 0.0f, 1.0f);
    level += luminance(light.color) * light.intensity * fall * fall;
  }
  return level;
}

}  // namespace fl
