#include "framework/enemy_brain.h"

#include <cmath>

#include "engine/app/application.h"
#include "engine/core/clock.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "framework/character_motion.h"
#include "framework/damage.h"
#include "framework/player_controller.h"

namespace fw {

namespace {

bool belongs_to(const fl::SceneObject& object, const fl::SceneObject& root) {
  for (const fl::SceneObject* o = &object; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

fl::Vec3 chest_of(const PlayerController& player) {
  return player.transform().position() + fl::Vec3{0, player.height * 0.6f, 0};
}

}  // namespace

void EnemyBrain::alert(const fl::Vec3& from) {
  if (state_ == State::Dead) return;
  if (state_ == State::Idle) {
    state_ = State::Chase;
    next_shot_ = clock().game_time() + fire_interval;
  }
  fl::Vec3 at = transform().position();
  transform().look_at({from.x, at.y, from.z});
}

void EnemyBrain::stop() { state_ = State::Dead; }

void EnemyBrain::on_first_frame() { next_shot_ = clock().game_time() + fire_interval; }

void EnemyBrain::on_frame() {
  PlayerController* player = PlayerController::current();
  if (state_ == State::Dead || !player || player->dead()) return;
  fl::Vec3 at = transform().position();
  fl::Vec3 eye = at + fl::Vec3{0, eye_height, 0};
  fl::Vec3 target = chest_of(*player);
  bool seen = fl::distance(eye, target) <= sight_range && sees_player(eye, target);
  if (state_ == State::Idle) {
    if (!seen) return;
    alert(target);
  }
  fl::Vec3 player_feet = player->transform().position();
  transform().look_at({player_feet.x, at.y, player_feet.z});
  if (seen && fl::distance(eye, target) <= attack_range) {
    state_ = State::Attack;
    if (clock().game_time() + 1e-9 >= next_shot_) {
      shoot(eye, target);
      next_shot_ = clock().game_time() + fire_interval;
    }
    return;
  }
  state_ = State::Chase;
  fl::Vec3 to_player{player_feet.x - at.x, 0, player_feet.z - at.z};
  float step = move_speed * static_cast<float>(clock().frame_time());
  if (to_player.length() <= radius * 2 || step <= 0) return;
  CapsuleSize size{radius, eye_height + 0.2f};
  fl::Vec3 next = slide_move(object(), at, size, to_player.normalized() * step);
  if (auto ground = ground_height(object(), next, size, 1.0f)) next.y = *ground;  // follows slopes and steps
  steps_.walked(app().audio(), footsteps, std::hypot(next.x - at.x, next.z - at.z), next);
  transform().set_position(next);
}

bool EnemyBrain::sees_player(const fl::Vec3& eye, const fl::Vec3& target) const {
  PlayerController* player = PlayerController::current();
  auto hit = app().physics().raycast(eye, target - eye, sight_range, fl::default_raycast_layers(), &object());
  return player && hit && belongs_to(hit->collider->object(), player->object());
}

void EnemyBrain::shoot(const fl::Vec3& eye, const fl::Vec3& target) {
  if (fire_sound) fire_sound->play();
  fl::Vec3 dir = (target - eye).normalized();
  auto hit = app().physics().raycast(eye, dir, attack_range * 1.5f, fl::default_raycast_layers(), &object());
  if (!hit) return;
  Hit h;
  h.damage = damage;
  h.attack_direction = dir;
  h.attacker_position = eye;
  h.attacker = &object();
  deliver_hit(*hit->collider, h);
}

void EnemyBrain::describe(fl::TypeBuilder<EnemyBrain>& t) {
  t.field("sight_range", &EnemyBrain::sight_range);
  t.field("attack_range", &EnemyBrain::attack_range);
  t.field("move_speed", &EnemyBrain::move_speed);
  t.field("fire_interval", &EnemyBrain::fire_interval);
  t.field("damage", &EnemyBrain::damage);
  t.field("eye_height", &EnemyBrain::eye_height);
  t.field("radius", &EnemyBrain::radius);
  t.field("fire_sound", &EnemyBrain::fire_sound);
  t.field("footsteps", &EnemyBrain::footsteps);
}
FL_REGISTER_COMPONENT(EnemyBrain)

}  // namespace fw
