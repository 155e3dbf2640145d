/*
 * Settles a finished mission once, on the first frame, from the static counters that
 * level_handeling leaves behind. A failure only shows its panel and the present balance. A success
 * records progress, turns the counters into coins, adds them to the wallet and then sets up the
 * video offer, whose callback can add the same sum again. The remaining methods answer the buttons
 * and load the next scene.
 */
#include "game/mission/level_end.h"

#include <string>

#include <fmt/format.h>

#include "engine/app/application.h"
#include "engine/ui/widgets.h"
#include "framework/death_report.h"
#include "game/frontend/main_ui.h"
#include "game/mission/level_handling.h"
#include "game/services/ads_manager.h"
#include "game/state/keys.h"
#include "game/state/sound_manager.h"
#include "game/state/wallet.h"

using n_level_handeling::level_handeling;

namespace {
// A result row as the sum it is: "4 × 20 = 80".
std::string sum_row(int count, int coins_each, int total) { return fmt::format("{} \u00d7 {} = {}", count, coins_each, total); }
}  // namespace

void level_end::describe(fl::TypeBuilder<level_end>& t) {
  t.field("level_complete", &level_end::level_complete);
  t.field("level_fail", &level_end::level_fail);
  t.field("total_cash", &level_end::total_cash);
  t.field("score_text", &level_end::score_text);
  t.field("double_cash", &level_end::double_cash);
  t.field("double_score", &level_end::double_score);
  t.field("t_head_shot", &level_end::t_head_shot);
  t.field("t_soldiers", &level_end::t_soldiers);
  t.field("t_levelScore", &level_end::t_levelScore);
  t.field("t_totalLevelScore", &level_end::t_totalLevelScore);
  t.field("t_fail_reason", &level_end::t_fail_reason);
  t.op("unlock", &level_end::unlock);
  t.op("next", &level_end::next);
  t.op("retry", &level_end::retry);
  t.op("menu", &level_end::menu);
  t.op("ShowAd", &level_end::ShowAd);
}
FL_REGISTER_COMPONENT(level_end)

void level_end::on_first_frame() {
  // The sound and ad managers are tested for null before use here, so the result also works in a
  // run where they were not created.
  if (SoundManager::Instance) {
    SoundManager::Instance->StopGamePlayMusic();
    SoundManager::Instance->PlayBGMusic();
  }
  wallet::show_on(prefs(), total_cash);
  // Leaves before unlock() and the reward, so a failed mission changes neither progress nor coins.
  if (!level_handeling::is_complete) {
    i_total = wallet::balance(prefs());
    level_complete->set_active(false);
    level_fail->set_active(true);
    if (t_fail_reason) t_fail_reason->text = fw::death_line(fw::last_death());
    return;
  }
  const int n = prefs().get(keys::SelectLevel);
  if (AdsManager::Instance) AdsManager::Instance->SetEvent("Level " + std::to_string(n) + " Completed");
  level_complete->set_active(true);
  level_fail->set_active(false);
  unlock();

  i_head_shot = level_handeling::i_tot_headShot * kCoinsPerHeadShot;
  t_head_shot->text = sum_row(level_handeling::i_tot_headShot, kCoinsPerHeadShot, i_head_shot);
  i_sol = level_handeling::i_TotalLevelSoldires * kCoinsPerSoldier;
  t_soldiers->text = sum_row(level_handeling::i_TotalLevelSoldires, kCoinsPerSoldier, i_sol);
  levelScore = level_handeling::i_score;
  t_levelScore->text = std::to_string(levelScore);
  // For example, 4 head shots and 6 soldiers with a score of 100 give 4 * 20 + 6 * 10 + 100 = 240
  // coins.
  const int reward = i_head_shot + i_sol + levelScore;
  t_totalLevelScore->text = std::to_string(reward);

  // The whole reward goes in as one sum, and i_total takes the value the wallet returns.
  i_total = wallet::add(prefs(), reward);
  offer_video(reward);
}

// The result's video pays the level's coins once more, once; the button says so.
void level_end::offer_video(int reward) {
  // A scene without the button gets no offer, and no callback is registered, so pay_video() can
  // use double_cash without a test.
  if (!double_cash) return;
  // Holds the coins still owed for the video; 0 means nothing to pay. It is set before the
  // callback that reads it is registered.
  double_score = reward;
  double_cash->set_active(reward > 0);
  if (auto* label = double_cash->get_component<fl::Text>())
    label->text = fmt::format("WATCH A VIDEO: +{} COINS", reward);
  AdsManager::register_reward("level_end", *this, [this] { pay_video(); });
}

void level_end::pay_video() {
  // The amount is cleared after paying, so a second callback for the same result stops here. A
  // level that earned nothing stops here too.
  if (double_score <= 0) return;
  i_total = wallet::add(prefs(), double_score);
  double_score = 0;
  double_cash->set_active(false);
}

void level_end::unlock() {
  sl = prefs().get(keys::SelectLevel);
  sm = prefs().get(keys::SelectMode);
  const int mode = prefs().get(keys::SelectMode);
  // Only modes 1 to 3 have a highest-level record; any other saved mode leaves all progress as it
  // is.
  if (mode < 1 || mode > 3) return;
  const fl::PrefKey<int> highest = keys::HighestLevelM(mode);
  // Replaying a lower level keeps the record: with 7 stored, finishing level 3 changes nothing and
  // level 8 stores 8. Level 10 is never written to it.
  hl = prefs().get(highest);
  // "At least hl + 1", written so that it cannot overflow at the top of the range.
  if (sl > hl && sl != 10) prefs().set(highest, sl);
  // Level 5 of one mode opens the next. This does not depend on the record above, so finishing
  // level 5 again simply writes the same 1.
  if (mode == 1 && sl == 5) prefs().set(keys::Mode2_Open, 1);
  if (mode == 2 && sl == 5) prefs().set(keys::Mode3_Open, 1);
}

void level_end::next() {
  // A static flag, so it outlives this scene and can be read once the main menu has loaded.
  main_UI::isFromNext = true;
  scenes().load("main_menu");
  if (SoundManager::Instance) {
    SoundManager::Instance->StopGamePlayMusic();
    SoundManager::Instance->ClickSound();
  }
}

void level_end::retry() {
  const int mode = prefs().get(keys::SelectMode);
  if (mode == 2)
    scenes().load("Mode2");
  else if (mode == 1)
    scenes().load("Mode1");
  if (SoundManager::Instance) {
    SoundManager::Instance->StopGamePlayMusic();
    SoundManager::Instance->ClickSound();
  }
}

void level_end::menu() {
  scenes().load("main_menu");
  if (SoundManager::Instance) {
    SoundManager::Instance->StopGamePlayMusic();
    SoundManager::Instance->ClickSound();
  }
}

void level_end::ShowAd() {
  // Pays nothing itself: the coins come through the callback that offer_video() registered.
  if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd();
}
