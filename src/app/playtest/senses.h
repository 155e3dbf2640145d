#pragma once
// What the playtest player knows, and how it comes to know it: the soldiers and objectives its
// eyes see (in the field of view, in line of sight, lit enough), the shots and steps its ears hear
// (direction and rough distance, as loud as the game plays them), the minimap when it looks at it,
// and the HUD. It remembers where it last saw or heard each soldier and forgets in time. Nothing
// else of the scene reaches the player's decisions.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/playtest/skill.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"

namespace fw {
class EnemyHealth;
class PlayerController;
}  // namespace fw

namespace fl {
class Application;
class SceneObject;
}  // namespace fl

namespace fl::playtest {

// What the HUD shows this frame.
struct Hud {
  float health = 100;   // the health bar, in hit points
  int clip = -1;        // "clip / spare" of the gun in hand; -1 while the HUD shows none
  int spare = -1;
  int health_boxes = 0;
  int enemies_left = -1;           // the soldier counter; -1 while it shows none
  bool no_box_pop_up = false;      // the "no health box" panel holds the game
  std::optional<float> hit_from;   // the arrow to whoever last hit: degrees clockwise from ahead
  bool briefing = false;           // the instruction panel is up
  bool cinematic = false;          // the screen shows another camera than the player's (a ride in)
  bool ok_shown = false;           // its OK button is there to press
};

// A soldier seen or heard: a sight keeps who he is; a sound, a blip or the hit arrow only where.
struct Contact {
  enum class From { sight, sound, map, hit };
  Ref<SceneObject> soldier;  // empty for a sound, a blip or the arrow
  Vec3 at;                   // where he was, or seemed to be
  Vec3 aim;                  // the part of him in view, while in view
  double when = 0;           // game time it was last seen or heard
  bool in_view = false;      // seen this frame
  From from = From::sight;
};

// Something the level asks for: seen, or a blip of the minimap that is not a soldier.
struct Objective {
  enum class Kind { explosive, stand_on };
  Ref<SceneObject> object;  // what it saw there; empty for a blip not seen yet
  bool seen = false;
  Vec3 at;
  Kind kind = Kind::stand_on;
  bool done = false;
  double when = 0;  // last seen or marked
};

// The view the eyes look through.
struct View {
  Vec3 eye;
  Quat rotation;            // of the camera
  float vertical_fov = 60;  // degrees, with the zoom of aiming
  float aspect = 16.0f / 9.0f;
};
View view_of(const fw::PlayerController& player);
// Degrees from the middle of the view to its left or right edge.
float half_width_of_view(const View& view);

// Whether `point` is in the field of view, within `range` and not hidden: the first thing on the
// line from the eye is `mark` (or, with no mark, nothing before the point). The caller shortens
// the range by the light where the thing stands (fw::visibility).
bool sees(Application& app, const View& view, const Vec3& point, float range, const SceneObject* mark,
          const SceneObject* player);
// The same test without the field of view: whether turning to look would show it.
bool in_line_of_sight(Application& app, const Vec3& eye, const Vec3& point, const SceneObject* mark,
                      const SceneObject* player);

class Senses {
 public:
  Senses(Application& app, const Skill& skill, uint64_t seed);
  ~Senses();
  Senses(const Senses&) = delete;
  Senses& operator=(const Senses&) = delete;

  // Once a frame, before deciding: looks, listens, reads the HUD and, now and then, the minimap.
  void update(fw::PlayerController& player);

  const Hud& hud() const { return hud_; }
  const std::vector<Contact>& contacts() const { return contacts_; }
  std::vector<Objective>& objectives() { return objectives_; }
  // Ammunition crates the minimap shows, as far as it has read them.
  const std::vector<Vec3>& ammo_crates() const { return ammo_crates_; }
  // A place looked at from close by with nobody there: what was remembered there is dropped. A
  // soldier-red blip found empty twice in one place marks a place, not a soldier: from then on it
  // is an objective.
  void found_empty(const Vec3& place, float radius);
  // Hit markers heard since the start, and of those the kills.
  int hits() const { return hits_; }
  int kills() const { return kills_; }

 private:
  struct Sound {
    std::string clip;
    Vec3 at;
    float gain;  // as loud as it reached the player
  };
  void read_hud(fw::PlayerController& player);
  void look(fw::PlayerController& player, const View& view);
  void look_for_objectives(fw::PlayerController& player, const View& view);
  void listen(fw::PlayerController& player);
  void read_minimap(fw::PlayerController& player);
  void forget();
  // Where something seems to be from here: direction and distance misjudged as a person would.
  Vec3 misjudged(const Vec3& me, const Vec3& source, float degrees, float share);
  Contact& contact_near(const Vec3& at, float radius, Contact::From from);

  Application& app_;
  const Skill skill_;
  Random random_;
  int observer_ = 0;
  std::deque<Sound> heard_;  // since the last update
  Hud hud_;
  std::vector<Contact> contacts_;
  std::vector<Objective> objectives_;
  std::vector<Vec3> empty_blips_, blip_places_, ammo_crates_;
  double next_map_look_ = 0;
  float last_health_ = -1;
  int hits_ = 0, kills_ = 0;
};

}  // namespace fl::playtest
