/*
 * Pays and announces the prize when a day of the reward calendar is claimed. It listens only
 * between on_enable and on_disable, and each claim runs OnClaimPrize with the day number, which
 * opens the panel, looks up the entry and then pays or just names the prize.
 */
#include "game/services/daily_rewards_claim_handler.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/services/ad_manager.h"
#include "game/services/calendar_claims.h"

FL_REGISTER_COMPONENT(DailyRewardsClaimHandler)

void DailyRewardsClaimHandler::describe(fl::TypeBuilder<DailyRewardsClaimHandler>& t) {
  t.field("calendar", &DailyRewardsClaimHandler::calendar);
  t.op("OnClaimPrize", &DailyRewardsClaimHandler::OnClaimPrize);
}

void DailyRewardsClaimHandler::on_enable() {
  calendar_claims::listen(*this, subscription_, &DailyRewardsClaimHandler::OnClaimPrize);
}

void DailyRewardsClaimHandler::on_disable() {
  fl::DailyRewards::unsubscribe_claim(subscription_);
  // Back to the unsubscribed value, so that a later enable starts without an old number.
  subscription_ = 0;
}

void DailyRewardsClaimHandler::OnClaimPrize(int day) {
  fl::log().write("Day : " + std::to_string(day));
  calendar->prize_panel->set_active(true);
  const fl::DailyReward* reward = calendar_claims::reward_of(calendar, day);
  // The panel is already open here; a day without an entry leaves its picture and text unchanged.
  if (!reward) return;
  calendar->prize_image->picture = reward->picture;
  if (reward->reward < 1) {
    fl::log().write("Reward2 : " + std::to_string(reward->reward));
    calendar->prize_text->text = fmt::format("You got {0}!", reward->unit);
    return;
  }
  // Both steps may fail: the object may be absent or carry no AdManager. Either case is logged.
  fl::SceneObject* counters = find("GameObject");
  AdManager* ad_manager = counters ? counters->get_component<AdManager>() : nullptr;
  if (ad_manager)
    ad_manager->show_coin_text(reward->reward);
  else
    fl::log().error("daily rewards: no AdManager on \"GameObject\"; the prize was not paid");
  calendar->prize_text->text = fmt::format("Congrates You have got {0} {1}!", reward->reward, reward->unit);
}
