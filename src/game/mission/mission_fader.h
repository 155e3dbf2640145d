#pragma once
// The mission's screen fader: a finished fade to black (the player died, or the level was
// restarted) opens the result scene, which shows failure unless an objective was already met.
#include "engine/core/routine.h"
#include "framework/screen_fader.h"

class MissionFader : public fw::ScreenFader {
 public:
  static void describe(fl::TypeBuilder<MissionFader>& t) { t.base<fw::ScreenFader>(); }

 protected:
  void on_fade_out_complete() override;

 private:
  fl::Routine hide_after_load();
};
