/*
 * Drives the mission's panels and keeps game speed, global volume and minimap in step with them.
 * The first frame shows the instructions with the minimap still; press_ok hides them, lets the
 * minimap run and starts the music. pause sets speed and volume to 0, and resume, retry and menu
 * each set both back to 1. The health box count lives in i_heath_box and in the preferences, and
 * show_health_boxes must follow a change for the label to match.
 */
#include "game/mission/play_ui.h"

#include <limits>
#include <string>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/ui/widgets.h"
#include "framework/minimap.h"
#include "game/mission/level_handling.h"
#include "game/mission/scene_lookup.h"
#include "game/services/ads_manager.h"
#include "game/mission/health_boxes.h"
#include "game/state/keys.h"
#include "game/state/sound_manager.h"

fw::ClassInstance<playUI> playUI::Instance;

void playUI::describe(fl::TypeBuilder<playUI>& t) {
  t.field("pause_panel", &playUI::pause_panel);
  t.field("instructional_panel", &playUI::instructional_panel);
  t.field("mini_map", &playUI::mini_map);
  t.field("show_map_btn", &playUI::show_map_btn);
  t.field("hide_map_btn", &playUI::hide_map_btn);
  t.field("is_hide_map", &playUI::is_hide_map);
  t.field("canvas", &playUI::canvas);
  t.field("total_health_box", &playUI::total_health_box);
  t.field("fps", &playUI::fps);
  t.field("health_box_pop_up", &playUI::health_box_pop_up);
  t.field("full_heakth_pop_up", &playUI::full_heakth_pop_up);
  t.field("ok_btn", &playUI::ok_btn);
  t.field("i_heath_box", &playUI::i_heath_box);
  t.op("pause", &playUI::pause);
  t.op("resume", &playUI::resume);
  t.op("retry", &playUI::retry);
  t.op("menu", &playUI::menu);
  t.op("settings", &playUI::settings);
  t.op("press_ok", &playUI::press_ok);
  t.op("showOK", &playUI::showOK);
  t.op("show_inst", &playUI::show_inst);
  t.op("show_map", &playUI::show_map);
  t.op("hide_map", &playUI::hide_map);
  t.op("add_health", &playUI::add_health);
  t.op("back_from_health", &playUI::back_from_health);
  t.op("WatchVideoForHealth", &playUI::WatchVideoForHealth);
  t.op("HealthAddonVideo", &playUI::HealthAddonVideo);
  // set_minimap_updating uses the MapSystem without testing for null, so a mini_map lacking one is
  // reported here with its path. An unset mini_map passes this check.
  t.check([](const playUI& hud) -> std::string {
    if (hud.mini_map && !hud.mini_map->get_component<fw::MapSystem>())
      return "mini_map: \"" + hud.mini_map->path() + "\" has no MapSystem";
    return "";
  });
}
FL_REGISTER_COMPONENT(playUI)

void playUI::on_create() {
  // The first HUD to register keeps Instance; a second one returns before it registers rewards.
  if (Instance) return;
  Instance.set(*this);
  for (const char* mission : {"Mode1", "Mode2"})
    AdsManager::register_reward(mission, *this, [this] { HealthAddonVideo(); });
}

// The stored count is read before the label is written, or the label would show the member's old
// value. Both map buttons start hidden.
void playUI::on_first_frame() {
  i_heath_box = prefs().get(keys::TotalHealthBox);
  show_health_boxes();
  is_hide_map = false;
  pause_panel->set_active(false);
  instructional_panel->set_active(true);
  set_minimap_updating(false);
  show_map_btn->set_active(false);
  hide_map_btn->set_active(false);
}

void playUI::show_health_boxes() { total_health_box->text = std::to_string(i_heath_box); }

void playUI::set_minimap_updating(bool on) { mini_map->get_component<fw::MapSystem>()->set_enabled(on); }

void playUI::pause() {
  SoundManager::click();
  app().audio().set_global_volume(0);
  pause_panel->set_active(true);
  clock().set_game_speed(0);
}

// The volume goes up before the click, so the click is not played at volume 0.
void playUI::resume() {
  app().audio().set_global_volume(1);
  pause_panel->set_active(false);
  clock().set_game_speed(1);
  SoundManager::click();
}

// Neither volume nor speed is set when a HUD starts, so what pause changed is undone here before
// the scene is loaded again under its own name.
void playUI::retry() {
  app().audio().set_global_volume(1);
  if (SoundManager::Instance) SoundManager::Instance->StopGamePlayMusic();
  SoundManager::click();
  clock().set_game_speed(1);
  scenes().load(scenes().active_scene_name());
}

void playUI::menu() {
  clock().set_game_speed(1);
  app().audio().set_global_volume(1);
  if (SoundManager::Instance) SoundManager::Instance->StopGamePlayMusic();
  SoundManager::click();
  scenes().load("main_menu");
}

// The settings screen opens over the pause panel; the game stays paused beneath it.
void playUI::settings() {
  SoundManager::click();
  host().open_settings();
}

// Undoes the instruction state of the first frame and of show_inst. is_time belongs to the
// level_handeling class, not to this HUD.
void playUI::press_ok() {
  SoundManager::click();
  set_minimap_updating(true);
  instructional_panel->set_active(false);
  n_level_handeling::level_handeling::is_time = true;
  if (SoundManager::Instance) SoundManager::Instance->PlayGamePlayMusic();
}

void playUI::showOK() { ok_btn->set_active(true); }

// Game speed stays as it is: only the minimap stops while the panel is up.
void playUI::show_inst() {
  set_minimap_updating(false);
  instructional_panel->set_active(true);
}

// show_map and hide_map mirror each other: after either call exactly one of the two buttons is
// active, and is_hide_map tells which state holds.
void playUI::show_map() {
  hide_map_btn->set_active(true);
  show_map_btn->set_active(false);
  is_hide_map = false;
  mini_map->set_active(true);
}

void playUI::hide_map() {
  fl::log().write("hide_map");
  show_map_btn->set_active(true);
  hide_map_btn->set_active(false);
  is_hide_map = true;
  mini_map->set_active(false);
}

// When spend_health_box returns false, the label, the health and the bar are all left alone.
void playUI::add_health() {
  if (!mission::spend_health_box(*this, i_heath_box, *health_box_pop_up, *full_heakth_pop_up)) return;
  show_health_boxes();
  // The read-out is not told: the number changes with the next hit, the bar at once.
  fps->hit_points = 100;
  // A fill of 1 is the full bar, matching the 100 hit points just set. required_widget throws if
  // no active object of that name has an image.
  mission::required_widget<fl::Image>("health_slider").set_fill_amount(1);
}

void playUI::back_from_health() {
  mission::close_health_pop_ups(*this, *health_box_pop_up, *full_heakth_pop_up);
}

// Grants nothing itself: the box comes from HealthAddonVideo, through the callback registered in
// on_create.
void playUI::WatchVideoForHealth() {
  if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd();
}

// Counts up from the stored value, not from i_heath_box: with 4 stored, the member, the label and
// the preference all become 5. The game then runs again with the pop-up closed.
void playUI::HealthAddonVideo() {
  // A count already at the top of the range stays there instead of wrapping negative.
  const int stored = prefs().get(keys::TotalHealthBox);
  i_heath_box = stored < std::numeric_limits<int>::max() ? stored + 1 : stored;
  show_health_boxes();
  prefs().set(keys::TotalHealthBox, i_heath_box);
  clock().set_game_speed(1);
  health_box_pop_up->set_active(false);
}
