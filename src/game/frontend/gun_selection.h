#pragma once
// The five-gun shop with fixed prices, whose next step opens the practice range with a special gun
// in hand.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"

class gun_selection : public fl::Component {
 public:
  std::vector<fl::Ref<fl::SceneObject>> buy_btn;  // gun k uses entry k - 1
  std::vector<fl::Ref<fl::SceneObject>> equi;     // owned marks, by gun like buy_btn
  fl::Ref<fl::SceneObject> not_enough_cash;
  fl::Ref<fl::Text> total_cash;
  int coin_value = 0;

  // Scene settings that no operation reads; declared so scenes that set them still load.
  static int gun_counter;
  fl::Ref<fl::AudioSource> click;

  void buy_Gun(int gun_Val);
  void purchase_gun(int red_coin);
  void RemoveCashImage();
  void got_to_next();
  void LoadNext();
  void click_sound() {}

  static void describe(fl::TypeBuilder<gun_selection>& t);

 protected:
  void on_first_frame() override;

 private:
  void show_owned(int gun, bool owned);
};
