/*
 * Lets objects in the world react to hits. A breakable and a falling object count damage down to
 * zero, then the one gives way to its pieces and the other is handed to physics; a mine goes off
 * at any hit, or when the player or something tagged Flesh enters its trigger. The blast is
 * announced to the enemies, shown through the player's weapon effects and then dealt to people as
 * ordinary hits. A flag in each type makes its event happen only once.
 */
#include "framework/props.h"

#include <algorithm>
#include <set>

#include "engine/app/application.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "framework/enemy_brain.h"
#include "framework/enemy_health.h"
#include "framework/lookup.h"
#include "framework/player_controller.h"
#include "framework/weapon_effects.h"

namespace fw {

void Breakable::hit(const Hit& h) {
  if (broken_up_) return;
  hit_points -= h.damage;
  if (hit_points > 0) return;
  broken_up_ = true;
  if (broken) {
    broken->set_parent(nullptr);  // the pieces stay when the whole goes
    broken->set_active(true);
  }
  object().destroy();
}

void Breakable::describe(fl::TypeBuilder<Breakable>& t) {
  t.field("hit_points", &Breakable::hit_points);
  t.field("broken", &Breakable::broken);
}
FL_REGISTER_COMPONENT(Breakable)

void FallingObject::hit(const Hit& h) {
  if (falling_) return;
  hit_points -= h.damage;
  if (hit_points > 0) return;
  falling_ = true;
  // A kinematic body is not moved by gravity; clearing the flag lets it drop.
  if (auto* body = object().get_component<fl::RigidBody>()) body->is_kinematic = false;
}

void FallingObject::describe(fl::TypeBuilder<FallingObject>& t) { t.field("hit_points", &FallingObject::hit_points); }
FL_REGISTER_COMPONENT(FallingObject)

void Mine::hit(const Hit&) { explode(); }

void Mine::on_trigger_enter(fl::Collider& other) {
  if (tagged_in_ancestors(other.object(), "Player") || other.object().tag == "Flesh") explode();
}

void Mine::explode() {
  if (exploded_) return;
  // Set before the blast is dealt, so a hit or trigger that comes back to this mine meanwhile
  // cannot set it off again.
  exploded_ = true;
  fl::Vec3 centre = transform().position();
  EnemyBrain::hear_explosion(centre);
  if (PlayerController* player = PlayerController::current())
    if (auto effects = player->object().get_components_in_children<WeaponEffects>(); !effects.empty())
      effects.front()->explosion_at(centre, &object());
  // Each receiver takes the blast once, however many of its colliders are inside, by the distance
  // to the receiver's own position.
  std::set<fl::Component*> done;
  // Damage falls off in a straight line: with a radius of 5, someone 2 m away takes 60 percent.
  // The clamp gives 0 to a person whose collider reaches into the sphere while his position lies
  // outside it.
  auto falloff = [&](const fl::Component& receiver) {
    return damage * std::clamp(1 - fl::distance(centre, receiver.transform().position()) / radius, 0.0f, 1.0f);
  };
  // Its receivers are people: an enemy's health, not his body parts, and the player.
  for (fl::Collider* c : app().physics().overlap_sphere(centre, radius)) {
    fl::SceneObject& target = c->object();
    fl::Component* person = live_in_ancestors<EnemyHealth>(target);
    if (!person) person = live_in_ancestors<PlayerController>(target);
    if (!person || !done.insert(person).second) continue;
    Hit h;
    h.damage = falloff(*person);
    h.attacker_position = centre;
    h.attacker = &object();
    h.is_explosion = true;
    // Damageable is a base beside Component, not above it, so crossing from one to the other needs
    // a dynamic cast.
    dynamic_cast<Damageable&>(*person).hit(h);
  }
  object().destroy();
}

void Mine::describe(fl::TypeBuilder<Mine>& t) {
  t.field("damage", &Mine::damage);
  t.field("radius", &Mine::radius);
  t.check([](const Mine& m) { return m.radius > 0 ? std::string() : "radius: expected a number above 0"; });
}
FL_REGISTER_COMPONENT(Mine)

}  // namespace fw
