/*
 * Polls the keyboard and mouse each frame and passes presses to the playUI in hud, the player's
 * weapon lists or the running briefing. Escape is handled before the game speed test, so it works
 * while paused.
 */
#include "game/mission/mission_keys.h"

#include "engine/app/application.h"
#include "framework/player_controller.h"
#include "framework/touch_controls.h"
#include "game/mission/play_ui.h"
#include "game/mission/soldiers_waves.h"
#include "game/objects/mission_weapon_list.h"

void mission_keys::describe(fl::TypeBuilder<mission_keys>& t) {
  t.field("hud", &mission_keys::hud);
  t.op("skip_briefing", &mission_keys::skip_briefing);
}
FL_REGISTER_COMPONENT(mission_keys)

void mission_keys::on_frame() {
  playUI& ui = *hud;
  auto& input = app().input();
  if (fw::key_went_down(fl::Key::Escape)) {
    // The health pop-up is tested first, so with both open Escape closes it and leaves the pause
    // panel for the next press.
    if (ui.health_box_pop_up->active_self())
      ui.back_from_health();
    else if (ui.pause_panel->active_self())
      ui.resume();
    else
      ui.pause();
  }
  if (clock().game_speed() <= 0) return;  // paused: only Escape
  if (fw::key_went_down(fl::Key::Return) || fw::key_went_down(fl::Key::Space) ||
      fw::key_went_down(fl::Key::MouseLeft))
    skip_briefing();
  if (fw::key_went_down(fl::Key::H)) ui.add_health();
  if (fw::key_went_down(fl::Key::Q) || input.wheel != 0)
    if (auto* player = fw::PlayerController::current())
      for (auto* list : player->object().get_components_in_children<mission_weapon_list>()) list->gun_change();
}

// Clicks and Space also arrive during play; the panel test makes them do nothing once the
// instructions are hidden.
void mission_keys::skip_briefing() {
  if (!hud->instructional_panel->active_in_hierarchy()) return;
  if (auto* briefing = soldiers_waves::Briefing.get()) briefing->skip_typing();
}
