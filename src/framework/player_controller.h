#pragma once
// PlayerController: the first-person player. Walks (W A S D or the arrows, or the on-screen
// stick), runs with Shift, jumps with Space, looks with Input::look_x/look_y, and slides along
// walls as an upright capsule of `radius` and `height`. Holds the hit points: a hit that leaves
// them below 1 kills the player (die()): the death sound plays, movement stops, and `fader`
// fades to black over `death_fade_time` seconds.
#include "engine/audio/audio.h"
#include "engine/core/component_type.h"
#include "framework/character_motion.h"
#include "framework/damage.h"

namespace fw {

class CombatHud;
class HealthReadout;
class ScreenFader;

class PlayerController : public fl::Component, public Damageable {
 public:
  float walk_speed = 4;
  float run_speed = 7;
  float jump_speed = 5;
  float radius = 0.4f;
  float height = 1.8f;
  float max_pitch = 80;  // degrees up or down
  float hit_points = 100;
  float aim_zoom = 0.55f;  // field of view while aiming (right button held), as a share of the normal one
  float death_fade_time = 1.2f;
  fl::Ref<fl::SceneObject> camera;  // child that looks up and down
  fl::Ref<ScreenFader> fader;
  fl::Ref<HealthReadout> health_readout;
  fl::Ref<CombatHud> combat_hud;  // hit markers and the signs of being hurt
  fl::Ref<fl::AudioSource> death_sound;
  fl::Ref<fl::AudioSource> hurt_sound;
  std::string footsteps = "footstep_dirt";  // the ground's clips, see Footsteps

  // The player of the running scene, or null.
  static PlayerController* current();

  // A shot's or a blast's damage; the hurt signs point at a shooter, never at a blast.
  void hit(const Hit& h) override;
  // Lowers the hit points; `attacker` may be null. Ignored once dead.
  void apply_damage(float amount, fl::SceneObject* attacker, bool melee);
  // Sets the hit points (a health box); hands them to the read-out.
  void set_hit_points(float value);
  bool dead() const { return dead_; }
  // Moves the player (and his capsule) to `position` at once.
  void teleport(const fl::Vec3& position);
  // Points the view at `target`: the body turns, the camera pitches.
  void look_at(const fl::Vec3& target);
  fl::Vec3 eye_position() const;
  // Whether `point` lies in the cone his view covers (not whether anything hides it).
  bool in_view(const fl::Vec3& point) const;

  static void describe(fl::TypeBuilder<PlayerController>& t);

 protected:
  void on_create() override;
  void on_first_frame() override;
  void on_frame() override;
  virtual void die();

 private:
  void look(float yaw_degrees, float pitch_degrees);
  void move(float dt);
  void report_health();
  float pitch_ = 0;
  float vertical_speed_ = 0;
  bool grounded_ = false;
  Footsteps steps_;
  bool dead_ = false;
};

}  // namespace fw
