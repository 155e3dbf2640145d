#pragma once
// The main menu's coin and health-box counters. Gives a new player the starting health boxes,
// and show_coin_text is the one way coins are added from the menu (videos, daily rewards).
#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"
#include "framework/class_instance.h"

class AdManager : public fl::Component {
 public:
  // The menu's counters created last; null once their scene is gone.
  static fw::ClassInstance<AdManager> Instance;

  std::string zone = "rewardedVideo";  // the video placement's name
  int cash_add = 0;
  int i_cash = 0;
  int i_heath_box = 0;
  std::vector<fl::Ref<fl::Text>> total_cash;  // every coin counter of the scene
  fl::Ref<fl::Text> total_health_box;

  // Shows the rewarded video when one is loaded.
  void ShowAd();
  // Adds to the saved balance (read afresh) and redraws every coin counter.
  void show_coin_text(int cash_add);

  static void describe(fl::TypeBuilder<AdManager>& t);

 protected:
  void on_create() override;

 private:
  void draw_cash();
};
