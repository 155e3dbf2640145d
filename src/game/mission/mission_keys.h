#pragma once
// The keyboard's way to the HUD in a mission: Escape pauses and resumes (or closes the health
// pop-up), H spends a health box, Q or the mouse wheel changes gun, Return, Space or a click
// shows the briefing's whole text at once, as a press of the briefing itself does.
#include "engine/core/component_type.h"

class playUI;

class mission_keys : public fl::Component {
 public:
  fl::Ref<playUI> hud;

  // A click, Return or Space on the briefing: its text at once.
  void skip_briefing();

  static void describe(fl::TypeBuilder<mission_keys>& t);

 protected:
  void on_frame() override;  // runs while paused too, so Escape can resume
};
