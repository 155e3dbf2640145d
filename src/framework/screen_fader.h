#pragma once
// ScreenFader: a full-screen image (`fade_object` with an Image) faded in game time.
// fade(colour, length, fade_in) shows the object in that colour; a fade-out raises the opacity
// from 0 by the frame's game time / length each frame, starting at once, and the first frame that
// finds the whole length elapsed calls on_fade_out_complete(). A fade-in lowers it from 1 and then
// switches the object off. A new fade ends the one running.
#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"

namespace fw {

class ScreenFader : public fl::Component {
 public:
  fl::Ref<fl::Image> fade_object;

  void fade(const fl::Color& colour, float length, bool fade_in);
  // The framework's restart: game speed 1, then a black fade-out of `length`.
  void restart_level(float length);
  bool fading() const { return fading_; }
  float elapsed() const { return elapsed_; }

  static void describe(fl::TypeBuilder<ScreenFader>& t);

 protected:
  // The framework's completion reloads the active scene.
  virtual void on_fade_out_complete();

 private:
  fl::Routine fade_out(float length, int id);
  fl::Routine fade_in(float length, int id);
  int fade_id_ = 0;  // the running fade; older routines see a newer id and stop
  float elapsed_ = 0;
  bool fading_ = false;
};

}  // namespace fw
