#pragma once
// WeaponEffects: the player's shared effects, used by every gun in the scene (the player's and
// the soldiers'). explosion_at() moves the explosion effect object there and bursts it: switched
// on for `effect_time` seconds of game time, with a fireball, smoke, a flash of its light, a
// scorch mark and a shake of the player's view by distance. shot() flashes a muzzle and draws a
// tracer; impact() throws sparks, dust or a puff by the surface and lays a bullet mark;
// leave_wreck() puts a burnt, slumped copy of what blew up in its place.
//
// Looks only: nothing here changes what the game decides, and all of it runs headless the same.
#include <string>

#include "engine/core/component_type.h"
#include "engine/physics/physics_world.h"

namespace fl {
class ParticleSystem;
class PointLight;
}  // namespace fl

namespace fw {

class ViewShake;

enum class Surface { flesh, metal, stone };
// What a round meets, as it looks (see sound_surface_of): flesh, metal, or else stone.
Surface surface_of(const fl::SceneObject& object);

class WeaponEffects : public fl::Component {
 public:
  fl::Ref<fl::SceneObject> explosion_effect;
  float effect_time = 1.5f;
  fl::Ref<fl::ParticleSystem> glow;     // additive: sparks, fire, tracers
  fl::Ref<fl::ParticleSystem> haze;     // covering: dust, smoke, puffs
  fl::Ref<fl::ParticleSystem> in_hand;  // the first-person gun's muzzle flash
  fl::Ref<fl::PointLight> muzzle_light;
  fl::Ref<ViewShake> view_shake;  // the player's view
  float shake_range = 35;         // metres within which a blast shakes the view

  // `exploded`, when given, is what blew up: the scorch goes on the ground under it, not on it.
  void explosion_at(const fl::Vec3& position, const fl::SceneObject* exploded = nullptr);
  // A round leaving `muzzle` and ending at `end`; `in_hand` for the player's own gun.
  void shot(const fl::Vec3& muzzle, const fl::Vec3& end, bool tracer, bool in_hand);
  void impact(const fl::RaycastHit& hit);
  // A copy of the object's look (its MeshRenderer) from `wreck_template`, blackened, where it stood.
  void leave_wreck(const fl::SceneObject& shape);
  std::string wreck_template = "templates/wreck.json";
  int bursts() const { return bursts_; }
  void end_burst();

  static void describe(fl::TypeBuilder<WeaponEffects>& t);

 private:
  int bursts_ = 0;
};

}  // namespace fw
