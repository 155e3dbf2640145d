#pragma once
// The main menu's coin and health-box counters. Gives a new player the starting health boxes,
// and show_coin_text pays the menu's videos and daily rewards into the wallet.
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
  // Pays into the wallet, which redraws every coin counter.
  void show_coin_text(int cash_add);

  static void describe(fl::TypeBuilder<AdManager>& t);

 protected:
  void on_create() override;
};
