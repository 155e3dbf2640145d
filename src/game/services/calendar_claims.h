#pragma once
// What the listeners of the daily reward calendar's claims share.
#include <string>

#include "engine/core/log.h"
#include "framework/daily_rewards/daily_rewards.h"

namespace calendar_claims {

// Entry `day` - 1 of the calendar, or null (logged) for a day the calendar does not hold.
inline const fl::DailyReward* reward_of(const fl::Ref<fl::DailyRewards>& calendar, int day) {
  if (day < 1 || day > static_cast<int>(calendar->rewards.size())) {
    fl::log().error("daily rewards: day " + std::to_string(day) + " has no reward entry");
    return nullptr;
  }
  return &calendar->rewards[day - 1];
}

// Subscribes `f` to the calendar's claims, dropping an earlier subscription first.
template <typename C>
void listen(C& self, int& subscription, void (C::*f)(int)) {
  fl::DailyRewards::unsubscribe_claim(subscription);
  fl::Ref<C> ref(&self.object(), &self);
  subscription = fl::DailyRewards::subscribe_claim([ref, f](int day) {
    if (ref) (ref.get()->*f)(day);
  });
}

}  // namespace calendar_claims
