#pragma once
// The scene's light as plain data, so it runs the same without a window: the time of day a scene
// is lit by (WorldLighting), point lights (lamps, muzzle flashes, blasts), and how lit a point is,
// for anything that sees (a soldier in the dark is harder to see). The windowed renderer draws by
// the same description.
#include <string>

#include "engine/core/component_type.h"
#include "engine/render/world_light.h"

namespace fl {

class SceneManager;

// Light from a point, falling to nothing at `range`. `intensity` 0 is off; a flash sets it and
// lets it fade by `fade` per second of game time. A lamp that is `after_dark` shines only when
// the time of day lights the lamps (dusk and night).
class PointLight : public Component {
 public:
  Color color{1, 0.75f, 0.45f, 1};  // linear
  float range = 6;
  float intensity = 0;
  float fade = 0;
  bool after_dark = false;

  void flash(float strength) { intensity = strength; }
  // Whether it gives light now, in a world lit by `world`.
  bool shining(const WorldLight& world) const;
  static void describe(TypeBuilder<PointLight>& t);

 protected:
  void on_frame() override;
};

// The time of day a scene is lit by: "day", "dusk" or "night". A scene without one is lit by day.
class WorldLighting : public Component {
 public:
  std::string time_of_day = "day";

  TimeOfDay when() const;
  void set(TimeOfDay when) { time_of_day = std::string(time_of_day_name(when)); }
  static void describe(TypeBuilder<WorldLighting>& t);
};

// The time of day of the loaded scenes (their first active WorldLighting), and its light.
TimeOfDay time_of_day(const SceneManager& scenes);
WorldLight current_light(const SceneManager& scenes);

// How much light falls on an upright figure at `point`, in the renderer's linear units: the mean
// of the sky's and the ground's light, half the sun's (or the moon's; shadows are not counted),
// and that of every point light shining within its range. About 0.7 in the open by day, 0.45 at
// dusk and 0.1 under the moon; 1 or more beside a lamp.
float light_level(const SceneManager& scenes, const Vec3& point);

}  // namespace fl
