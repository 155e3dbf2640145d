/*
 * Announces a claimed calendar reward in its own text field and adds it to a stored total. It is
 * subscribed only while enabled, and does not touch the calendar's prize panel.
 */
#include "game/services/integration_daily_rewards.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/store/preference_store.h"
#include "game/services/calendar_claims.h"
#include "game/state/coins.h"
#include "game/state/keys.h"

FL_REGISTER_COMPONENT(IntegrationDailyRewards)

void IntegrationDailyRewards::describe(fl::TypeBuilder<IntegrationDailyRewards>& t) {
  t.field("calendar", &IntegrationDailyRewards::calendar);
  t.field("textReward", &IntegrationDailyRewards::textReward);
  t.op("OnClaimPrizeDailyRewards", &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
}

void IntegrationDailyRewards::on_enable() {
  calendar_claims::listen(*this, subscription_, &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
}

void IntegrationDailyRewards::on_disable() {
  fl::DailyRewards::unsubscribe_claim(subscription_);
  subscription_ = 0;
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
  const fl::DailyReward* reward = calendar_claims::reward_of(calendar, day);
  if (!reward) return;
  fl::log().write(reward->unit);
  fl::log().write(std::to_string(reward->reward));
  if (reward->reward > 0) {
    textReward->text = fmt::format("You got {0} {1}!", reward->reward, reward->unit);
    // The sum stops at the limit of a 32-bit integer: a total of 2,147,483,600 plus 100 is stored
    // as 2,147,483,647 and does not turn negative.
    prefs().set(keys::deathcash, coins::capped_sum(prefs().get(keys::deathcash), reward->reward));
  }
}
