/*
 * Prepares a mission from the saved mode and level, then holds back part of its content.
 * on_create() clears the static counters, hides every level's objects and shows the chosen layout;
 * on_frame() adds the matching mode_data entry once is_time becomes true. The instruction text
 * runs apart from this, as a chain of delayed calls from showString() to showOK(). The health-box
 * methods pass the shared steps this scene's pop-ups and update its widgets.
 */
#include "game/mission/level_handling.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/ui/widgets.h"
#include "game/mission/scene_lookup.h"
#include "game/mission/typewriter.h"
#include "game/objects/explosive_object.h"
#include "game/mission/health_boxes.h"
#include "game/state/keys.h"

namespace n_level_handeling {

void level_handeling::describe(fl::TypeBuilder<level_handeling>& t) {
  t.field("maps", &level_handeling::maps);
  t.field("mode_level", &level_handeling::mode_level);
  t.field("mode_data", &level_handeling::mode_data);
  t.field("joystick", &level_handeling::joystick);
  t.field("jump_btn", &level_handeling::jump_btn);
  t.field("gun_change", &level_handeling::gun_change);
  t.field("run_btn", &level_handeling::run_btn);
  t.field("i_level", &level_handeling::i_level);
  t.field("i_map", &level_handeling::i_map);
  t.field("i_mode", &level_handeling::i_mode);
  t.field("i_story", &level_handeling::i_story);
  t.field("is_chk", &level_handeling::is_chk);
  t.field("is_chk2", &level_handeling::is_chk2);
  t.field("is_chk3", &level_handeling::is_chk3);
  t.field("i_time", &level_handeling::i_time);
  t.field("ok_btn", &level_handeling::ok_btn);
  t.field("total_health_box", &level_handeling::total_health_box);
  t.field("health_box_pop_up", &level_handeling::health_box_pop_up);
  t.field("full_heakth_pop_up", &level_handeling::full_heakth_pop_up);
  t.field("get_val", &level_handeling::get_val);
  t.field("is_show", &level_handeling::is_show);
  t.field("currentLevel", &level_handeling::currentLevel);
  t.op("showString", &level_handeling::showString);
  t.op("showOK", &level_handeling::showOK);
  t.op("btn_disable", &level_handeling::btn_disable);
  t.op("add_health", &level_handeling::add_health);
  t.op("back_from_health", &level_handeling::back_from_health);
  // mode_data is indexed with positions that were only checked against mode_level, so it must be
  // at least as long; extra entries do no harm.
  t.check([](const level_handeling& l) -> std::string {
    if (l.mode_data.size() < l.mode_level.size())
      return "mode_data: " + std::to_string(l.mode_data.size()) + " entries for " +
             std::to_string(l.mode_level.size()) + " levels in mode_level";
    return "";
  });
}
FL_REGISTER_COMPONENT(level_handeling)

void level_handeling::on_create() {
  maps->set_active(true);
  // These counters are static and keep their values from one scene to the next, so without this
  // reset a new mission would start with the last one's kills, head shots or success.
  is_bomb_placed = false;
  ExplosiveObject::counter = 0;
  is_complete = false;
  i_tot_headShot = 0;
  // A new mission waits for its instructions to be confirmed, whatever the last one left.
  is_time = false;
  i_mode = 0;
  level_enable = false;
  i_level = 0;
  // Everything is switched off first, so whatever the scene file left active, only the chosen
  // level ends up shown.
  for (size_t k = 0; k < mode_level.size(); ++k) {
    mode_level[k]->set_active(false);
    mode_data[k]->set_active(false);
  }
  i_mode = prefs().get(keys::SelectMode);
  i_level = prefs().get(keys::SelectLevel);
  if (!level_in_range()) {
    fl::log().write("level_handeling: saved SelectLevel " + std::to_string(i_level) +
                    " is not a level of this scene (1.." + std::to_string(mode_level.size()) + "), back to main_menu");
    scenes().load("main_menu");
    // i_level keeps its bad value and every layout stays off. on_frame() tests the range again, so
    // it does not index with that value if it still runs before the menu takes over.
    return;
  }
  // Saved levels count from 1 and the lists from 0: level 3 is entry 2.
  mode_level[i_level - 1]->set_active(true);
}

bool level_handeling::level_in_range() const {
  // The lower bound is needed because 0 would pass the size comparison and then give index -1.
  return i_level >= 1 && static_cast<size_t>(i_level) <= mode_level.size();
}

void level_handeling::on_frame() {
  // level_enable makes this happen once per mission, on the first frame that finds is_time set.
  if (is_time && !level_enable && level_in_range()) {
    level_enable = true;
    mode_data[i_level - 1]->set_active(true);
  }
}

// Each call shows one more character and schedules the next. With the default "Vantor", six calls
// reveal the text and the seventh schedules showOK(). The delayed calls go by name, so the strings
// must match the ops registered in describe().
void level_handeling::showString() {
  if (static_cast<std::size_t>(str_l) < typewriter::length(str)) {
    str_l += 1;
    str2 = typewriter::prefix(str, static_cast<std::size_t>(str_l));
    call_later("showString", 0.1);
  } else {
    call_later("showOK", 2.0);
  }
  // Looked up on every step; if the scene has no such widget the text is skipped, but the chain
  // still reaches the OK button.
  if (auto* text = mission::find_widget<fl::Text>("instruction_text")) text->text = str2;
}

void level_handeling::showOK() { ok_btn->set_active(true); }

void level_handeling::btn_disable() {
  joystick->set_active(false);
  jump_btn->set_active(false);
  gun_change->set_active(false);
  run_btn->set_active(false);
}

void level_handeling::add_health() {
  // This call also refreshes i_heath_box from the saved count, so the label is written after it.
  // When no box is spent, the label and the health bar stay as they were.
  if (!mission::spend_health_box(*this, i_heath_box, *health_box_pop_up, *full_heakth_pop_up)) return;
  total_health_box->text = std::to_string(i_heath_box);
  // A fill of 1 is the whole bar: one box refills it completely, however low it was.
  mission::required_widget<fl::Image>("health_slider").set_fill_amount(1);
}

void level_handeling::back_from_health() {
  mission::close_health_pop_ups(*this, *health_box_pop_up, *full_heakth_pop_up);
}

}  // namespace n_level_handeling
