/*
 * Sets up the level's objective and then drives it by polling shared counters. The first frame
 * places the player, fills the level_handeling counters from this component's fields and starts
 * typing the instruction text, which ends by showing the HUD's OK button. After that on_frame
 * compares the remaining soldiers with the next threshold and watches TankMovement::is_stop.
 */
#include "game/mission/soldiers_waves.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/ui/widgets.h"
#include "game/mission/level_handling.h"
#include "game/mission/play_ui.h"
#include "game/mission/scene_lookup.h"
#include "game/mission/typewriter.h"
#include "game/objects/tank_movement.h"
#include "game/state/keys.h"

using n_level_handeling::level_handeling;

fw::ClassInstance<soldiers_waves> soldiers_waves::Briefing;

void soldiers_waves::describe(fl::TypeBuilder<soldiers_waves>& t) {
  t.field("fps", &soldiers_waves::fps);
  t.field("fps_position", &soldiers_waves::fps_position);
  t.field("no_of_soldiers", &soldiers_waves::no_of_soldiers);
  t.field("i_score", &soldiers_waves::i_score);
  t.field("soldier_waves", &soldiers_waves::soldier_waves);
  t.field("next_wave", &soldiers_waves::next_wave);
  t.field("is_drum_destroyed", &soldiers_waves::is_drum_destroyed);
  t.field("i_drum", &soldiers_waves::i_drum);
  t.field("is_time", &soldiers_waves::is_time);
  t.field("i_time", &soldiers_waves::i_time);
  t.field("str", &soldiers_waves::str);
  t.op("showString", &soldiers_waves::showString);
  t.op("skip_typing", &soldiers_waves::skip_typing);
  // on_frame uses one index for soldier_waves, next_wave and is_chk. is_chk has a fixed kMaxWaves
  // slots, and next_wave needs at least one threshold per wave.
  t.check([](const soldiers_waves& w) -> std::string {
    if (w.soldier_waves.size() > kMaxWaves)
      return "soldier_waves: " + std::to_string(w.soldier_waves.size()) + " waves, at most " +
             std::to_string(kMaxWaves);
    if (w.next_wave.size() < w.soldier_waves.size())
      return "next_wave: " + std::to_string(w.next_wave.size()) + " thresholds for " +
             std::to_string(w.soldier_waves.size()) + " waves";
    return "";
  });
}
FL_REGISTER_COMPONENT(soldiers_waves)

void soldiers_waves::on_first_frame() {
  wave_counter = 0;
  is_tank_chk = false;
  i_mode = prefs().get(keys::SelectMode);
  i_level = prefs().get(keys::SelectLevel);
  fl::log().write("Level And Mode : " + std::to_string(i_mode) + "  " + std::to_string(i_level));
  move_player_to_start();
  level_handeling::i_totSoldier = no_of_soldiers;
  level_handeling::i_TotalLevelSoldires = no_of_soldiers;
  level_handeling::i_score = i_score;
  // Without a drum objective the count is set to 0, so no number from an earlier level remains.
  level_handeling::i_totDrum = is_drum_destroyed ? i_drum : 0;
  // Lets playUI::skip_briefing find this objective.
  Briefing.set(*this);
  showString();
  if (auto* counter = mission::find_widget<fl::Text>("t_soldierText"))
    counter->text = std::to_string(level_handeling::i_totSoldier);
}

void soldiers_waves::on_frame() {
  const auto wave = static_cast<std::size_t>(wave_counter);
  // The size test comes first, as next_wave must not be read past the last wave. With thresholds 6
  // and 3, the first wave comes at 6 soldiers or fewer. If the count drops straight to 2, the
  // second wave follows one frame later, because a frame releases at most one.
  if (wave != soldier_waves.size() && level_handeling::i_totSoldier <= next_wave[wave] && !is_chk[wave]) {
    is_chk[wave] = true;
    soldier_waves[wave]->set_active(true);
    wave_counter += 1;
  }
  // is_tank_chk makes this happen once, though is_stop may stay true.
  if (!is_tank_chk && TankMovement::is_stop) {
    is_tank_chk = true;
    move_player_to_start();
  }
}

void soldiers_waves::move_player_to_start() {
  fps->transform.set_position(fps_position->transform.position());
  fps->transform.set_rotation(fps_position->transform.rotation());
}

// The text is written on each call, also on the one that finds the typing finished. That call
// books no further step.
void soldiers_waves::showString() {
  if (static_cast<std::size_t>(str_l) < typewriter::length(str)) {
    str_l += 1;
    str2 = typewriter::prefix(str, static_cast<std::size_t>(str_l));
    call_later("showString", 0.1);
  } else if (playUI::Instance) {
    playUI::Instance->ok_btn->set_active(true);
  }
  if (auto* text = mission::find_widget<fl::Text>("instruction_text")) text->text = str2;
}

// Moving str_l to the end first makes showString take its finished branch, which shows OK and
// writes the full str2. A step still booked then adds nothing. Text already typed out returns
// early.
void soldiers_waves::skip_typing() {
  const auto length = typewriter::length(str);
  if (static_cast<std::size_t>(str_l) >= length) return;
  str_l = static_cast<int>(length);
  str2 = str;
  showString();
}
