/*
 * Drives the opacity of one image with a routine per fade. fade() sets the starting colour and
 * takes a new number from fade_id_; the routine keeps that number, adds each frame's game time to
 * elapsed_ and leaves once the number is out of date. A fade-out ends in on_fade_out_complete(),
 * which here reloads the active scene.
 */
#include "framework/screen_fader.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/data/scene_manager.h"

namespace fw {

void ScreenFader::fade(const fl::Color& colour, float length, bool fade_in) {
  fl::Image& image = *fade_object;
  image.color = {colour.r, colour.g, colour.b, fade_in ? 1.0f : 0.0f};
  image.object().set_active(true);
  fading_ = true;
  int id = ++fade_id_;
  // The bool parameter hides the method of the same name, hence this->.
  start_routine(fade_in ? this->fade_in(length, id) : fade_out(length, id));
}

void ScreenFader::restart_level(float length) {
  // The fade counts game time, so at speed 0 it would never advance.
  clock().set_game_speed(1);
  fade({0, 0, 0, 1}, length, false);
}

fl::Routine ScreenFader::fade_out(float length, int id) {
  elapsed_ = 0;
  while (elapsed_ < length) {
    elapsed_ += static_cast<float>(clock().frame_time());
    if (fade_object) fade_object->color.a = std::clamp(elapsed_ / length, 0.0f, 1.0f);
    co_await fl::next_frame();
    // A newer fade now owns elapsed_ and fading_, so the old routine leaves without touching
    // either.
    if (id != fade_id_) co_return;
  }
  fading_ = false;
  on_fade_out_complete();
}

fl::Routine ScreenFader::fade_in(float length, int id) {
  elapsed_ = 0;
  while (elapsed_ < length) {
    elapsed_ += static_cast<float>(clock().frame_time());
    if (fade_object) fade_object->color.a = 1 - std::clamp(elapsed_ / length, 0.0f, 1.0f);
    co_await fl::next_frame();
    if (id != fade_id_) co_return;
  }
  fading_ = false;
  if (fade_object) fade_object->object().set_active(false);
}

void ScreenFader::on_fade_out_complete() { scenes().load(scenes().active_scene_name()); }

void ScreenFader::describe(fl::TypeBuilder<ScreenFader>& t) {
  t.field("fade_object", &ScreenFader::fade_object);
  t.op("restart_level", &ScreenFader::restart_level);
  t.check([](const ScreenFader& f) {
    return f.fade_object ? std::string() : "fade_object: must name an object with Image";
  });
}
FL_REGISTER_COMPONENT(ScreenFader)

}  // namespace fw
