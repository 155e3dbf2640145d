#pragma once
// A second listener of the daily reward calendar's claims: shows its own announcement and keeps
// a running total.
#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"
#include "framework/daily_rewards/daily_rewards.h"

class IntegrationDailyRewards : public fl::Component {
 public:
  fl::Ref<fl::DailyRewards> calendar;  // the calendar whose claims it hears
  fl::Ref<fl::Text> textReward;

  void OnClaimPrizeDailyRewards(int day);

  static void describe(fl::TypeBuilder<IntegrationDailyRewards>& t);

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  int subscription_ = 0;
};
