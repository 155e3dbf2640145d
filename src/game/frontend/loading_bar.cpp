/*
 * Adds up frame time since the screen was enabled and shows it as a share of the duration.
 */
#include "game/frontend/loading_bar.h"

#include "game/frontend/scene_checks.h"

FL_REGISTER_COMPONENT(loading_bar)

void loading_bar::describe(fl::TypeBuilder<loading_bar>& t) {
  t.field("bar", &loading_bar::bar);
  t.field("duration", &loading_bar::duration);
  t.check([](const loading_bar& l) { return frontend::first_unset({{"bar", bool(l.bar)}}); });
}

void loading_bar::on_enable() {
  elapsed_ = 0;
  bar->set_fill_amount(0);
}

void loading_bar::on_frame() {
  elapsed_ += clock().frame_time();
  // At 0.25 of 0.5 seconds the bar is half full; a duration of zero or less fills it at once.
  bar->set_fill_amount(duration > 0 ? static_cast<float>(elapsed_ / duration) : 1);
}
