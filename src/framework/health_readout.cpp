/*
 * Redraws the health text only when the stored value differs from the last one drawn, so several
 * changes between two frames cost one draw.
 */
#include "framework/health_readout.h"

#include <string>

namespace fw {

void HealthReadout::on_first_frame() {
  value_ = 100;
  last_shown_ = -512;
}

void HealthReadout::on_frame() {
  if (value_ == last_shown_) return;
  show(value_);
  last_shown_ = value_;
}

void HealthReadout::show(int value) {
  // With show_negative off, -5 reads "0".
  if (text) text->text = value >= 0 || show_negative ? std::to_string(value) : "0";
}

void HealthReadout::describe(fl::TypeBuilder<HealthReadout>& t) {
  t.field("text", &HealthReadout::text);
  t.field("show_negative", &HealthReadout::show_negative);
}
FL_REGISTER_COMPONENT(HealthReadout)

}  // namespace fw
