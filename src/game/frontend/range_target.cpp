/*
 * Moves a target between two states: standing, when it may walk along x, and down, when only a
 * timer runs. A hit on a part goes to take_shot() with that part's head flag; on_frame() then
 * counts the time down and calls stand_up().
 */
#include "game/frontend/range_target.h"

#include "game/frontend/scene_checks.h"

FL_REGISTER_COMPONENT(range_target)
FL_REGISTER_COMPONENT(range_target_part)

void range_target::describe(fl::TypeBuilder<range_target>& t) {
  t.field("stand_up_after", &range_target::stand_up_after);
  t.field("move_span", &range_target::move_span);
  t.field("move_speed", &range_target::move_speed);
}

// Walking is an offset from this point, so it has to be stored before the first frame moves the
// target.
void range_target::on_create() { home_ = transform().local_position; }

void range_target::on_frame() {
  auto dt = static_cast<float>(clock().frame_time());
  if (down_) {
    down_for_ += dt;
    if (down_for_ >= stand_up_after) stand_up();
    return;
  }
  if (move_span <= 0) return;
  walked_ += direction_ * move_speed * dt;
  // Clamped before turning: with a span of 2, a step to 2.1 becomes 2 and the next goes back. Left
  // at 2.1, a shorter next step could still be outside and turn it round again.
  if (walked_ > move_span || walked_ < -move_span) {
    walked_ = walked_ > 0 ? move_span : -move_span;
    direction_ = -direction_;
  }
  transform().local_position = home_ + fl::Vec3{walked_, 0, 0};
}

void range_target::take_shot(bool head) {
  if (down_) return;
  down_ = true;
  head_shot_ = head;
  // Falls back, away from the firing line.
  transform().local_rotation = fl::Quat::from_euler_degrees({90, 0, 0});
  down_for_ = 0;
}

void range_target::stand_up() {
  down_ = false;
  transform().local_rotation = fl::Quat{};
}

void range_target_part::describe(fl::TypeBuilder<range_target_part>& t) {
  t.field("target", &range_target_part::target);
  t.field("head", &range_target_part::head);
  t.check([](const range_target_part& p) { return frontend::first_unset({{"target", bool(p.target)}}); });
}

void range_target_part::hit(const fw::Hit&) { target->take_shot(head); }
