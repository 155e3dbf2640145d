/*
 * Offers one bonus of a daily series and pays it out. Enabling the component starts
 * StartTheProcess, which after a second chooses from the stored flag, claim moment and bonus
 * number whether to open the panel, restart the series or do nothing. SetupBonus opens the panel
 * and leaves one button usable; GiveBonus pays, stores the claim moment and moves the number on.
 * That stored state links one run to the next, so the keys have to change together.
 */
#include "game/services/daily_bonus.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/store/preference_store.h"
#include "framework/daily_rewards/wall_clock.h"
#include "game/services/claim_time.h"
#include "game/services/time_management.h"
#include "game/state/coins.h"
#include "game/state/keys.h"
#include "game/state/wallet.h"

FL_REGISTER_COMPONENT(DailyBonus)

namespace {
const fl::Color kOffered{1, 1, 1, 1};
const fl::Color kNotOffered{0, 0, 0, 0.67f};
}  // namespace

void Bonus::describe(fl::RecordBuilder<Bonus>& r) {
  r.field("bonusType", &Bonus::bonusType);
  r.field("bonusAmount", &Bonus::bonusAmount);
  r.field("bonusAmountText", &Bonus::bonusAmountText);
  r.field("bonusButton", &Bonus::bonusButton);
}

void DailyBonus::describe(fl::TypeBuilder<DailyBonus>& t) {
  t.field("dailyBonusUIObject", &DailyBonus::dailyBonusUIObject);
  t.field("dailyBonuses", &DailyBonus::dailyBonuses);
  t.field("currentBonus", &DailyBonus::currentBonus);
  t.op("StartTheProcess", &DailyBonus::StartTheProcess);
  t.op("SetupBonus", &DailyBonus::SetupBonus);
  t.op("ArrangeCurrentBonus", &DailyBonus::ArrangeCurrentBonus);
  t.op("GiveBonus", &DailyBonus::GiveBonus);
  t.op("ResetDailyBonus", &DailyBonus::ResetDailyBonus);
  t.op("ClosePanel", &DailyBonus::ClosePanel);
}

void DailyBonus::on_enable() { start_routine(StartTheProcess()); }

fl::Routine DailyBonus::StartTheProcess() {
  co_await fl::wait(1);
  // Any value but 1 ends the routine here; GiveBonus writes 0, so nothing more is offered until
  // the flag is 1 again.
  if (prefs().get(keys::DONT_SHOW_AGAIN_) != 1) co_return;
  if (!TimeManagement::stored_claim()) {
    // Without a usable claim the series starts again at day 1, and claiming moves it to day 2.
    if (prefs().get(keys::DAILY_BONUS_NUMBER_) != 0) prefs().set(keys::DAILY_BONUS_NUMBER_, 0);
    SetupBonus(0);
    co_return;
  }
  if (!TimeManagement::instance) {
    fl::log().write("daily bonus: no TimeManagement enabled; nothing offered");
    co_return;
  }
  // The cast cuts off part days: 23 hours gives 0 and offers nothing, 47 hours gives 1 and offers
  // the stored bonus, 48 hours gives 2 and resets the series.
  auto whole_days = std::chrono::duration_cast<std::chrono::days>(TimeManagement::instance->bonusTimeDifference).count();
  if (whole_days == 1) {
    SetupBonus(prefs().get(keys::DAILY_BONUS_NUMBER_));
  } else if (whole_days >= 2) {
    // The player missed a day: the sequence starts again.
    ResetDailyBonus();
  }
  // Less than a whole day back: today's bonus was claimed already.
}

void DailyBonus::SetupBonus(int bonusNumber) {
  if (bonusNumber < 0 || bonusNumber >= static_cast<int>(dailyBonuses.size())) {
    fl::log().write("daily bonus: stored bonus " + std::to_string(bonusNumber) + " is outside the sequence; first bonus offered");
    bonusNumber = 0;
    // Rewritten so that claiming it moves the sequence on to the second bonus.
    prefs().set(keys::DAILY_BONUS_NUMBER_, 0);
  }
  // Set before ArrangeCurrentBonus, which compares each index with currentBonus to choose the
  // usable button.
  currentBonus = bonusNumber;
  dailyBonusUIObject->set_active(true);
  ArrangeCurrentBonus();
}

void DailyBonus::ArrangeCurrentBonus() {
  for (int i = 0; i < static_cast<int>(dailyBonuses.size()); ++i) {
    dailyBonuses[i].bonusButton->interactable = i == currentBonus;
    SetColor(i == currentBonus, i, i == currentBonus ? kOffered : kNotOffered);
  }
}

void DailyBonus::SetColor(bool, int bonusIndex, fl::Color color) {
  fl::Button& button = *dailyBonuses.at(bonusIndex).bonusButton;
  if (auto* own = button.object().get_component<fl::Image>()) own->color = color;
  for (auto* image : button.object().get_components_in_children<fl::Image>(true)) image->color = color;
}

void DailyBonus::GiveBonus(int bonusID) {
  Bonus& bonus = dailyBonuses.at(bonusID);
  if (bonus.bonusType == BonusType::Cash) {
    prefs().set(keys::CashPref, coins::capped_sum(prefs().get(keys::CashPref), bonus.bonusAmount));
    // The bonus is announced in coins, so it is paid into the balance too.
    wallet::add(prefs(), bonus.bonusAmount);
  }
  bonus.bonusButton->interactable = false;
  prefs().set(keys::DONT_SHOW_AGAIN_, 0);
  prefs().set(keys::DAILY_BONUS_LAST_TIME_, claim_time::encode_text(fl::WallClock::now()));
  // With seven entries, claiming index 5 moves the stored number on, while claiming index 6 wraps
  // it to 0 and erases the claim moment just written, so a new series can start.
  if (bonusID + 1 < static_cast<int>(dailyBonuses.size())) {
    prefs().set(keys::DAILY_BONUS_NUMBER_, prefs().get(keys::DAILY_BONUS_NUMBER_) + 1);
  } else {
    prefs().set(keys::DAILY_BONUS_NUMBER_, 0);
    prefs().remove(keys::DAILY_BONUS_LAST_TIME_);
  }
  dailyBonusUIObject->set_active(false);
}

// Erases the claim moment before restarting, so the new routine finds no stored claim and offers
// the first bonus instead of coming back here.
void DailyBonus::ResetDailyBonus() {
  prefs().set(keys::DAILY_BONUS_NUMBER_, 0);
  prefs().remove(keys::DAILY_BONUS_LAST_TIME_);
  start_routine(StartTheProcess());
}

void DailyBonus::ClosePanel() { dailyBonusUIObject->set_active(false); }
