#pragma once
// What a claim in the daily reward calendar does in this game: the calendar's claim handler
// pays coins through the menu's AdManager and fills the prize panel; IntegrationDailyRewards is a
// second listener that shows its own announcement and keeps a running total.
#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"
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
