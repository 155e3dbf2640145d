#pragma once
// What a claim in the daily reward calendar does in this game: pays coins through the menu's
// AdManager and fills the prize panel.
#include "engine/core/component_type.h"
#include "framework/daily_rewards/daily_rewards.h"

class DailyRewardsClaimHandler : public fl::Component {
 public:
  fl::Ref<fl::DailyRewards> calendar;

  void OnClaimPrize(int day);

  static void describe(fl::TypeBuilder<DailyRewardsClaimHandler>& t);

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  int subscription_ = 0;
};
