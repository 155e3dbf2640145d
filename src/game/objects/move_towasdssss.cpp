#include "game/objects/move_towasdssss.h"

void move_towasdssss::describe(fl::TypeBuilder<move_towasdssss>& t) {
  t.field("target", &move_towasdssss::target);
  t.field("speed", &move_towasdssss::speed);
}
FL_REGISTER_COMPONENT(move_towasdssss)

void move_towasdssss::on_frame() {
  auto& tr = transform();
  tr.set_position(
      fl::move_towards(tr.position(), target->transform.position(), static_cast<float>(clock().frame_time()) * speed));
}
