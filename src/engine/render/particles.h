#pragma once
// Short-lived effects as plain data, so they run the same without a window: a ParticleSystem
// holds a fixed pool of camera-facing soft discs (sparks, dust, fire, smoke); the windowed
// renderer draws it. The light of a flash or a blast is a PointLight (lights.h).
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/random.h"

namespace fl {

struct Particle {
  Vec3 position, velocity;
  Color start_color, end_color;  // linear over its life
  float size = 0, end_size = 0;  // metres across
  float age = 0, life = 1;       // seconds of game time
  float gravity = 0;             // metres per second², down (negative rises)
  float drag = 0;                // share of speed lost per second
  float stretch = 0;             // drawn as a streak this many seconds of travel long (sparks, tracers)
  Color color() const;
  float current_size() const;
};

// What one emit() throws out: `count` particles from `position`, headed within `spread` (0 a
// line, 1 a hemisphere, 2 every way) of `direction`, with speeds, sizes and lives drawn between
// their two bounds.
struct ParticleBurst {
  int count = 1;
  Vec3 position{}, direction{0, 1, 0};
  float spread = 1;
  float speed_min = 0, speed_max = 0;
  float size_min = 0.1f, size_max = 0.1f, grow = 1;  // the end size is the start size × grow
  float life_min = 0.5f, life_max = 0.5f;
  Color start_color{1, 1, 1, 1}, end_color{1, 1, 1, 0};
  float gravity = 0, drag = 0, stretch = 0;
  float jitter = 0;  // metres the starting points scatter around `position`
};

class ParticleSystem : public Component {
 public:
  int capacity = 128;         // never more live at once: when full, a new one replaces an old one
  bool additive = false;      // adds light (fire, sparks, flashes) rather than covering (dust, smoke)
  bool first_person = false;  // drawn with the player's own gun, over it (its muzzle flash)
  // Positions in the object's own space, so the effect moves with it (a flash on a gun that kicks).
  bool local = false;

  void emit(const ParticleBurst& burst);
  // One particle exactly as given (a tracer's streak).
  void add(const Particle& p);
  const std::vector<Particle>& particles() const { return live_; }
  void clear() { live_.clear(); }

  static void describe(TypeBuilder<ParticleSystem>& t);

 protected:
  void on_create() override;
  void on_frame() override;

 private:
  std::vector<Particle> live_;  // reserved to `capacity` at creation: emitting never allocates
  size_t replace_next_ = 0;
  // Looks draw from their own source, so an effect never moves the game's chances (aim, pitch).
  Random random_;
};

}  // namespace fl
