/*
 * Adds a frame to the real and game totals; at speed 0.5, 0.02 real seconds add 0.01 game seconds.
 */
#include "engine/core/clock.h"

namespace fl {

void Clock::advance(double real_dt) {
  real_dt_ = real_dt;
  frame_time_ = real_dt * game_speed_;
  real_time_ += real_dt;
  game_time_ += frame_time_;
  ++frames_;
}

}  // namespace fl
