/*
 * Scales a player's hit by the part's multiplier, hands it to the linked enemy, and only
 * afterwards asks whether it was a head shot, because that test reads the hit points left once the
 * damage has been taken.
 */
#include "framework/body_part.h"

#include "engine/core/log.h"
#include "framework/enemy_health.h"

namespace fw {

void BodyPart::hit(const Hit& h) {
  EnemyHealth* receiver = enemy.get();
  if (!receiver) {
    fl::log().error(
        fmt::format("body part \"{}\" is not linked to an enemy with EnemyHealth; the hit is lost", object().path()));
    return;
  }
  Hit passed = h;
  // A body filled in before the call is kept; this part's object only stands in for an empty one.
  if (!passed.hit_body) passed.hit_body = &object();
  if (!h.is_player) {
    receiver->hit(passed);
    return;
  }
  // With a multiplier of 2, damage 10 arrives as 20; h itself keeps the 10.
  passed.damage = h.damage * damage_multiplier;
  receiver->hit(passed);
  if (!counts_head_shot(h)) return;
  head_shot_sound->play();
  head_shot_counted = true;
  on_head_shot(h);
}

bool BodyPart::counts_head_shot(const Hit& h) const {
  const EnemyHealth* receiver = enemy.get();
  return is_head() && !head_shot_counted && receiver && receiver->hit_points <= 0 &&
         fl::distance(transform().position(), h.attacker_position) < head_shot_range && !h.is_explosion;
}

void BodyPart::describe(fl::TypeBuilder<BodyPart>& t) {
  t.field("enemy", &BodyPart::enemy);
  t.field("damage_multiplier", &BodyPart::damage_multiplier);
  t.field("head_shot_sound", &BodyPart::head_shot_sound);
  t.field("head_shot_counted", &BodyPart::head_shot_counted);
  t.field("head_shot_range", &BodyPart::head_shot_range);
}
FL_REGISTER_COMPONENT(BodyPart)

}  // namespace fw
