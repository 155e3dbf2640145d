/*
 * Reacts to claims in the daily reward calendar with two independent listeners. Each subscribes
 * through listen while enabled and receives the number of the claimed day, which reward_of turns
 * into a calendar entry. One listener fills the prize panel and pays through AdManager; the other
 * writes its own text and adds to a stored total. The subscription number in each component ties
 * enable to disable, with 0 as its value when nothing is subscribed.
 */
#include "game/services/daily_rewards_claim.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/store/preference_store.h"
#include "game/services/ad_manager.h"
#include "game/state/keys.h"

FL_REGISTER_COMPONENT(DailyRewardsClaimHandler)
FL_REGISTER_COMPONENT(IntegrationDailyRewards)

namespace {

// Entry `day` - 1 of the calendar, or null (logged) for a day the calendar does not hold.
const fl::DailyReward* reward_of(const fl::Ref<fl::DailyRewards>& calendar, int day) {
  // Days count from 1: with seven entries, days 1 to 7 read entries 0 to 6, while 0 and 8 give
  // null. Callers must test the result before using it.
  if (day < 1 || day > static_cast<int>(calendar->rewards.size())) {
    fl::log().error("daily rewards: day " + std::to_string(day) + " has no reward entry");
    return nullptr;
  }
  return &calendar->rewards[day - 1];
}

// Subscribes `f` to the calendar's claims, dropping an earlier subscription first.
template <typename C>
void listen(C& self, int& subscription, void (C::*f)(int)) {
  // `subscription` is a reference to the component's own field, so the new number is kept there
  // for on_disable. Without this call, a repeated enable would leave two subscriptions and one
  // claim would be handled twice.
  fl::DailyRewards::unsubscribe_claim(subscription);
  fl::Ref<C> ref(&self.object(), &self);
  subscription = fl::DailyRewards::subscribe_claim([ref, f](int day) {
    // The Ref is tested at the time of the claim, so a component that is gone by then is not
    // called.
    if (ref) (ref.get()->*f)(day);
  });
}

}  // namespace

void DailyRewardsClaimHandler::describe(fl::TypeBuilder<DailyRewardsClaimHandler>& t) {
  t.field("calendar", &DailyRewardsClaimHandler::calendar);
  t.op("OnClaimPrize", &DailyRewardsClaimHandler::OnClaimPrize);
}

void DailyRewardsClaimHandler::on_enable() { listen(*this, subscription_, &DailyRewardsClaimHandler::OnClaimPrize); }

void DailyRewardsClaimHandler::on_disable() {
  fl::DailyRewards::unsubscribe_claim(subscription_);
  // Forgets the number, so the next listen does not try to drop the same subscription again.
  subscription_ = 0;
}

void DailyRewardsClaimHandler::OnClaimPrize(int day) {
  fl::log().write("Day : " + std::to_string(day));
  calendar->prize_panel->set_active(true);
  const fl::DailyReward* reward = reward_of(calendar, day);
  if (!reward) return;
  calendar->prize_image->picture = reward->picture;
  // An amount below 1 marks a prize without coins: only its unit is announced and nothing is paid.
  if (reward->reward < 1) {
    fl::log().write("Reward2 : " + std::to_string(reward->reward));
    calendar->prize_text->text = fmt::format("You got {0}!", reward->unit);
    return;
  }
  // AdManager is found through the object's name, so renaming that object in the scene stops the
  // payment.
  fl::SceneObject* counters = find("GameObject");
  AdManager* ad_manager = counters ? counters->get_component<AdManager>() : nullptr;
  if (ad_manager)
    ad_manager->show_coin_text(reward->reward);
  else
    fl::log().error("daily rewards: no AdManager on \"GameObject\"; the prize was not paid");
  calendar->prize_text->text = fmt::format("Congrates You have got {0} {1}!", reward->reward, reward->unit);
}

void IntegrationDailyRewards::describe(fl::TypeBuilder<IntegrationDailyRewards>& t) {
  t.field("calendar", &IntegrationDailyRewards::calendar);
  t.field("textReward", &IntegrationDailyRewards::textReward);
  t.op("OnClaimPrizeDailyRewards", &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
}

void IntegrationDailyRewards::on_enable() {
  listen(*this, subscription_, &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
}

void IntegrationDailyRewards::on_disable() {
  fl::DailyRewards::unsubscribe_claim(subscription_);
  subscription_ = 0;
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
  const fl::DailyReward* reward = reward_of(calendar, day);
  if (!reward) return;
  fl::log().write(reward->unit);
  fl::log().write(std::to_string(reward->reward));
  // Entries without a positive amount are logged but change neither the text nor the total.
  if (reward->reward > 0) {
    textReward->text = fmt::format("You got {0} {1}!", reward->reward, reward->unit);
    prefs().set(keys::deathcash, prefs().get(keys::deathcash) + reward->reward);
  }
}
