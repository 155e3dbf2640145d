#pragma once
// Frame time and the game-speed factor. Gameplay reads scaled (game) time; UI and audio read
// unscaled (real) time. Time is scaled here and nowhere else.

namespace fl {

class Clock {
 public:
  static constexpr double kDefaultFrameTime = 1.0 / 60.0;
  static constexpr double kFixedStep = 0.02;

  // Advances by one frame of `real_dt` seconds.
  void advance(double real_dt);

  double frame_time() const { return frame_time_; }       // game seconds of this frame
  double real_frame_time() const { return real_dt_; }     // unscaled seconds of this frame
  double game_time() const { return game_time_; }
  double real_time() const { return real_time_; }
  long frame_count() const { return frames_; }

  float game_speed() const { return game_speed_; }
  void set_game_speed(float factor) { game_speed_ = factor < 0 ? 0 : factor; }

  void reset() { *this = Clock{}; }

 private:
  double frame_time_ = 0, real_dt_ = 0, game_time_ = 0, real_time_ = 0;
  long frames_ = 0;
  float game_speed_ = 1;
};

}  // namespace fl
